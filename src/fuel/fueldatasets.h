#pragma once

#include "data/datasetdefinition.h"

// The datasets of the fuel pages.
namespace fuel {

inline constexpr DatasetDefinition tblFuel{"tblFuel", "SELECT * FROM FUEL", "FUEL"};
inline constexpr DatasetDefinition qryFuelPrice{"qryFuelPrice", "SELECT * FROM FUEL", "FUEL"};

} // namespace fuel
