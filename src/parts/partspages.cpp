#include "parts/partspages.h"

std::vector<PageRegistration> partPages() {
    return {};
}
