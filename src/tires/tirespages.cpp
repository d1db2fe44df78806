#include "tires/tirespages.h"

std::vector<PageRegistration> tirePages() {
    return {};
}
