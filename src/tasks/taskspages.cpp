#include "tasks/taskspages.h"

std::vector<PageRegistration> taskPages() {
    return {};
}
