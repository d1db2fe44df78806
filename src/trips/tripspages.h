#pragma once

#include "ui/pageregistry.h"

// The trip pages.
std::vector<PageRegistration> tripPages();
