/*
 * Holds the sort rule of the trip list and the colour rules of that list and the four lists below
 * it. Being inline, each rule is one object for the whole program, so its address can be kept by
 * declarations and grids.
 */
#pragma once

#include "trips/tripsdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the Trip page's grids sort and colour their rows.
inline constexpr GridSortRule kTripSort{"DBGrid15", "Trip", &trips::tblTrip, true};
inline constexpr GridColourRule kTripColours{"DBGrid15", &trips::tblTrip, GridColourKind::PaletteA,
                                             OpenWhen::FlagClear, "CLOSED"};
// This rule and the three below name no dataset and no flag column.
inline constexpr GridColourRule kTripFuelColours{"DBGrid59", nullptr,
                                                 GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kTripStopColours{"DBGrid60", nullptr,
                                                 GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kTripTireColours{"DBGrid66", nullptr,
                                                 GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kTripCostColours{"DBGrid28", nullptr,
                                                 GridColourKind::SelectedRowOnly};
