#pragma once

#include "data/datasetdefinition.h"

// The datasets of the reminders pages.
namespace reminders {

inline constexpr DatasetDefinition qryReminder{"qryReminder", "SELECT * FROM REMINDER", "REMINDER"};

} // namespace reminders
