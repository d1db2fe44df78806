#pragma once

#include "data/datasetdefinition.h"

// The datasets of the travelorders pages.
namespace travelorders {

inline constexpr DatasetDefinition tblTravelOrder{"tblTravelOrder", "SELECT * FROM TRAVELORDER",
                                                  "TRAVELORDER"};

} // namespace travelorders
