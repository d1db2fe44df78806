#include "workorders/workorderspages.h"

std::vector<PageRegistration> workOrderPages() {
    return {};
}
