#include "purchasing/purchasingpages.h"

std::vector<PageRegistration> purchasingPages() {
    return {};
}
