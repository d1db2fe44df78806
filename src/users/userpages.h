#pragma once

#include "ui/pageregistry.h"

// The pages of the users folder: Administration (tab4).
std::vector<PageRegistration> userPages();
