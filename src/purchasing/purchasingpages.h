#pragma once

#include "ui/pageregistry.h"

// The pages of the purchase orders.
std::vector<PageRegistration> purchasingPages();
