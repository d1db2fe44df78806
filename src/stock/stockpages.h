#pragma once

#include "ui/pageregistry.h"

// The pages of the part stock.
std::vector<PageRegistration> stockPages();
