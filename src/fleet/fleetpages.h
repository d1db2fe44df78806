#pragma once

#include "ui/pageregistry.h"

// The fleet booking page.
std::vector<PageRegistration> fleetPages();
