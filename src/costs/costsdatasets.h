/*
 * Defines, as compile-time constants, the datasets of the costs pages: each has a name, a SELECT
 * and the table it reads.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the costs pages.
namespace costs {

inline constexpr DatasetDefinition tblAccident{"tblAccident", "SELECT * FROM ACCIDENT", "ACCIDENT"};
inline constexpr DatasetDefinition tblBreakdown{"tblBreakdown", "SELECT * FROM BREAKDOWN",
                                                "BREAKDOWN"};
inline constexpr DatasetDefinition tblExpense{"tblExpense", "SELECT * FROM EXPENSE", "EXPENSE"};
inline constexpr DatasetDefinition tblIncome{"tblIncome", "SELECT * FROM INCOME", "INCOME"};
// Like tblExpense this selects all of EXPENSE; the statement itself has no condition that ties the
// rows to an accident.
inline constexpr DatasetDefinition qryCostAccident{"qryCostAccident", "SELECT * FROM EXPENSE",
                                                   "EXPENSE"};
inline constexpr DatasetDefinition qryCostBreakdown{"qryCostBreakdown", "SELECT * FROM EXPENSE",
                                                    "EXPENSE"};

} // namespace costs
