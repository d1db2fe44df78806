#include "sites/sitespages.h"

std::vector<PageRegistration> sitePages() {
    return {};
}
