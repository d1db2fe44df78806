/*
 * Defines the dataset through which the depreciation page shows and edits stored rates.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the depreciation pages.
namespace depreciation {

// The query reads the rows of all models; the page filters them to one.
inline constexpr DatasetDefinition tblDepreciation{.name = "tblDepreciation",
                                                   .sql = "SELECT * FROM DEPRECIATION",
                                                   .table = "DEPRECIATION",
                                                   .options = {.locateByKey = true}};

} // namespace depreciation
