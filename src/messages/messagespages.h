#pragma once

#include "ui/pageregistry.h"

// The page of the internal messages.
std::vector<PageRegistration> messagePages();
