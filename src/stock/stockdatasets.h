#pragma once

#include "data/datasetdefinition.h"

// The datasets of the stock pages.
namespace stock {

inline constexpr DatasetDefinition tblPartInventory{"tblPartInventory",
                                                    "SELECT * FROM PARTINVENTORY", "PARTINVENTORY"};

} // namespace stock
