#pragma once

#include "ui/pageregistry.h"

// The equipment consumptions page.
std::vector<PageRegistration> consumptionPages();
