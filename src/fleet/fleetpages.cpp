#include "fleet/fleetpages.h"

std::vector<PageRegistration> fleetPages() {
    return {};
}
