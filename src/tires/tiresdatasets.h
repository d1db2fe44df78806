/*
 * Declares the named queries the tire pages open, as constants that tie a dataset name to its SQL
 * and its table. Several stand on the same table, so that each list can have a filter of its own.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the tires pages.
namespace tires {

inline constexpr DatasetDefinition tblTire{"tblTire", "SELECT * FROM TIRE", "TIRE"};
// The tire costs: the expenses of module 4.
inline constexpr DatasetDefinition qryCostTire{
    .name = "qryCostTire",
    .sql = "SELECT * FROM EXPENSE",
    .table = "EXPENSE",
    .prepare = [](Dataset& ds) {
        // The lambda does the filtering row by row; the string states the same condition as text,
        // so both must change together.
        ds.setFilter(
            [](const Row& row) { return Value::compare(row.value(u"MID"), Value(4)) == 0; },
            QStringLiteral("MID=4"));
    }};
inline constexpr DatasetDefinition tblTireConfig{"tblTireConfig", "SELECT * FROM TIRECONFIG",
                                                 "TIRECONFIG"};
inline constexpr DatasetDefinition tblTires{"tblTires", "SELECT * FROM TIRES", "TIRES"};
// NULL=0 is not true in SQL, so a tire with a NULL flag is left out here.
inline constexpr DatasetDefinition qryTireAvailable{
    "qryTireAvailable", "SELECT * FROM TIRES WHERE INACTIVE=0 AND MOUNTED=0;", "TIRES"};
inline constexpr DatasetDefinition qryTireMounted{"qryTireMounted", "SELECT * FROM TIRES", "TIRES"};
inline constexpr DatasetDefinition tblTireTrack{"tblTireTrack", "SELECT * FROM TIRETRACK",
                                                "TIRETRACK"};
inline constexpr DatasetDefinition qryTireTrack{"qryTireTrack", "SELECT * FROM TIRETRACK",
                                                "TIRETRACK"};
inline constexpr DatasetDefinition qryTireTripID{"qryTireTripID", "SELECT * FROM TRIP", "TRIP"};

} // namespace tires
