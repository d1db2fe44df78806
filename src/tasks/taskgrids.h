/*
 * Ties each of the two task grids to its dataset through compile-time constants, one rule for
 * sorting and one for colouring. Both rules of a grid name the same grid and the same dataset, so
 * a change of either has to be made in both.
 */
#pragma once

#include "tasks/tasksdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the Tasks and Recurring Tasks pages' lists sort on a title click and
// colour their rows.
inline constexpr GridSortRule kTaskSort{"DBGrid34", "Tasks", &tasks::tblServiceItem, false};
inline constexpr GridColourRule kTaskColours{"DBGrid34", &tasks::tblServiceItem,
                                             GridColourKind::PaletteA, OpenWhen::FlagSet, "ACTIVE"};
inline constexpr GridSortRule kRecurringTaskSort{"DBGrid38", "Recurring Tasks",
                                                 &tasks::tblMaintenance, true};
// Unlike the catalogue's colour rule, this one also names the columns NEXTDATE and NEXTODO.
inline constexpr GridColourRule kRecurringTaskColours{"DBGrid38",
                                                      &tasks::tblMaintenance,
                                                      GridColourKind::PaletteA,
                                                      OpenWhen::FlagSet,
                                                      "ACTIVE",
                                                      "NEXTDATE",
                                                      nullptr,
                                                      "NEXTODO"};
