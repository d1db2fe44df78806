#include "stock/stockpages.h"

std::vector<PageRegistration> stockPages() {
    return {};
}
