#pragma once

#include "ui/pageregistry.h"

// The pages of the tires: records, inventory, wheel configuration.
std::vector<PageRegistration> tirePages();
