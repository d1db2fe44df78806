#pragma once

#include "ui/pageregistry.h"

// The Sites and Movement pages.
std::vector<PageRegistration> sitePages();
