/*
 * Supplies an empty list, so no pages are registered through it.
 */
#include "statistics/statisticspages.h"

std::vector<PageRegistration> statisticsPages() {
    return {};
}
