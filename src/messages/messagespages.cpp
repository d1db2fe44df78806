#include "messages/messagespages.h"

std::vector<PageRegistration> messagePages() {
    return {};
}
