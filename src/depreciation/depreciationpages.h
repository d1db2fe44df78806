#pragma once

#include "ui/pageregistry.h"

// The depreciation page.
std::vector<PageRegistration> depreciationPages();
