#pragma once

#include "ui/pageregistry.h"

// What the program gets from its maker: news, updates, the support page and About.
std::vector<PageRegistration> makerPages();
