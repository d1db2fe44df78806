#pragma once

#include "ui/pageregistry.h"

// The pages of the services folder: Service (tab9) and Note (tab25).
std::vector<PageRegistration> servicePages();
