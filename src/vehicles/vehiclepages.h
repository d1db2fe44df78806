#pragma once

#include "ui/pageregistry.h"

// The pages of the vehicles folder: Vehicle (tab1) and Odometer (tab14).
std::vector<PageRegistration> vehiclePages();
