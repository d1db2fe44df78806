#pragma once

#include "data/datasetdefinition.h"

// The datasets of the consumptions pages.
namespace consumptions {

inline constexpr DatasetDefinition tblConsumptions{"tblConsumptions", "SELECT * FROM CONSUMPTIONS",
                                                   "CONSUMPTIONS"};

} // namespace consumptions
