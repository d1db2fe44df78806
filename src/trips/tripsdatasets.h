/*
 * Each constant gives a dataset's name, unfiltered statement and table; pages refer to it by
 * address, which inline keeps the same across translation units, and TripStopPage narrows
 * tblTripStop through setSql.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the trips pages.
namespace trips {

inline constexpr DatasetDefinition tblTrip{"tblTrip", "SELECT * FROM TRIP", "TRIP"};
inline constexpr DatasetDefinition qryCostTrip{"qryCostTrip", "SELECT * FROM EXPENSE", "EXPENSE"};
inline constexpr DatasetDefinition qryTripFuel{"qryTripFuel", "SELECT * FROM FUEL", "FUEL"};
inline constexpr DatasetDefinition tblTripStop{"tblTripStop", "SELECT * FROM TRIPSTOP", "TRIPSTOP"};
inline constexpr DatasetDefinition qryTripTire{"qryTripTire", "SELECT * FROM TIRETRACK",
                                               "TIRETRACK"};

} // namespace trips
