#include "depreciation/depreciationpages.h"

std::vector<PageRegistration> depreciationPages() {
    return {};
}
