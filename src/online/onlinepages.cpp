#include "online/onlinepages.h"

std::vector<PageRegistration> onlinePages() {
    return {};
}
