#pragma once

#include "ui/pageregistry.h"

// The pages of the part catalogue and kits.
std::vector<PageRegistration> partPages();
