#pragma once

#include "ui/pageregistry.h"

// The online data page and the online vehicle database.
std::vector<PageRegistration> onlinePages();
