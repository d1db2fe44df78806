#pragma once

#include "ui/pageregistry.h"

// The database import page.
std::vector<PageRegistration> importPages();
