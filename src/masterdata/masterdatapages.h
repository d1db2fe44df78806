#pragma once

#include "ui/pageregistry.h"

// The pages of the master data folder: People (tab12), Partner (tab21) and
// Variables (tab23).
std::vector<PageRegistration> masterdataPages();
