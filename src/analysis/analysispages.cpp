#include "analysis/analysispages.h"

std::vector<PageRegistration> analysisPages() {
    return {};
}
