#include "trips/tripspages.h"

std::vector<PageRegistration> tripPages() {
    return {};
}
