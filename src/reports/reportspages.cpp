#include "reports/reportspages.h"

std::vector<PageRegistration> reportPages() {
    return {};
}
