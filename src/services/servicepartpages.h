#pragma once

#include "ui/pageregistry.h"

// The pages of the parts used on services: Parts Used (tb30) and Material
// (tab31).
std::vector<PageRegistration> servicePartPages();
