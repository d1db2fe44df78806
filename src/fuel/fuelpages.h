#pragma once

#include "ui/pageregistry.h"

// The pages of the fuel folder: Fuel (tab2).
std::vector<PageRegistration> fuelPages();
