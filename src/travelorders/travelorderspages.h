#pragma once

#include "ui/pageregistry.h"

// The travel order page.
std::vector<PageRegistration> travelOrderPages();
