#pragma once

#include "ui/pageregistry.h"

// The pages of the task catalogue and recurring tasks.
std::vector<PageRegistration> taskPages();
