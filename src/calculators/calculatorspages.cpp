#include "calculators/calculatorspages.h"

std::vector<PageRegistration> calculatorPages() {
    return {};
}
