#pragma once

#include "data/datasetdefinition.h"

// The datasets of the reports pages.
namespace reports {

inline constexpr DatasetDefinition tblStatistics{"tblStatistics", "SELECT * FROM EXPENSE",
                                                 "EXPENSE"};
inline constexpr DatasetDefinition tblReport{"tblReport", "SELECT * FROM REPORT", "REPORT"};

} // namespace reports
