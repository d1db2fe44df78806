#include "travelorders/travelorderspages.h"

std::vector<PageRegistration> travelOrderPages() {
    return {};
}
