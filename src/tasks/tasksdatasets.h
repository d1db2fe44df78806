#pragma once

#include "data/datasetdefinition.h"

// The datasets of the tasks pages.
namespace tasks {

inline constexpr DatasetDefinition tblServiceItem{"tblServiceItem", "SELECT * FROM SERVICEITEM",
                                                  "SERVICEITEM"};
inline constexpr DatasetDefinition tblMaintenance{"tblMaintenance", "SELECT * FROM MAINTENANCE",
                                                  "MAINTENANCE"};

} // namespace tasks
