#pragma once

#include "ui/pageregistry.h"

// The calculator and loan pages.
std::vector<PageRegistration> calculatorPages();
