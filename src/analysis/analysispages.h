#pragma once

#include "ui/pageregistry.h"

// The comparison table, the reliability index and the odometer certificate.
std::vector<PageRegistration> analysisPages();
