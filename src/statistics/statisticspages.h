#pragma once

#include "ui/pageregistry.h"

// The pages of the cost statistics and the quick report charts.
std::vector<PageRegistration> statisticsPages();
