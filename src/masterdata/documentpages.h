#pragma once

#include "ui/pageregistry.h"

// The Document page (tab11) of the master data folder.
std::vector<PageRegistration> documentPages();
