#include "consumptions/consumptionspages.h"

std::vector<PageRegistration> consumptionPages() {
    return {};
}
