#include "maker/makerpages.h"

std::vector<PageRegistration> makerPages() {
    return {};
}
