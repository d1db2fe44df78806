#pragma once

#include "ui/pageregistry.h"

// The pages of the costs folder.
std::vector<PageRegistration> costPages();
