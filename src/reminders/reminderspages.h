#pragma once

#include "ui/pageregistry.h"

// The pages of the reminders and the internal messages.
std::vector<PageRegistration> reminderPages();
