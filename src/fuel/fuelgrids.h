#pragma once

#include "fuel/fueldatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the Fuel page's list sorts on a title click and colours its rows.
inline constexpr GridSortRule kFuelSort{"DBGrid2", "Fuel", &fuel::tblFuel, true};
inline constexpr GridColourRule kFuelColours{"DBGrid2", &fuel::tblFuel, GridColourKind::Fuel};
