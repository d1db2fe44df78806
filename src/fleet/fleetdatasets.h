#pragma once

#include "data/datasetdefinition.h"

// The datasets of the fleet pages.
namespace fleet {

inline constexpr DatasetDefinition tblFleet{"tblFleet", "SELECT * FROM FLEET", "FLEET"};

} // namespace fleet
