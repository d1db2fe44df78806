#pragma once

#include "ui/pageregistry.h"

// The pages of the work orders.
std::vector<PageRegistration> workOrderPages();
