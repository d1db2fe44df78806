/*
 * Names the queries behind the work order pages, each with its table.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the workorders pages.
namespace workorders {

inline constexpr DatasetDefinition tblWorkOrder{"tblWorkOrder", "SELECT * FROM WORKORDER",
                                                "WORKORDER"};
inline constexpr DatasetDefinition qryWorkorder{"qryWorkorder", "SELECT * FROM WOITEMS", "WOITEMS"};
// Reads the same rows as qryWorkorder under a name of its own, as a separate definition.
inline constexpr DatasetDefinition qryQuickCheck{"qryQuickCheck", "SELECT * FROM WOITEMS",
                                                 "WOITEMS"};

} // namespace workorders
