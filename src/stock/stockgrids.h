#pragma once

#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the Part Inventory page's list sorts on a title click and colours its
// rows (by the stock left).
inline constexpr GridSortRule kStockSort{"DBGrid33", "Part Inventory", "tblPartInventory",
                                         "PARTINVENTORY", false};
inline constexpr GridColourRule kStockColours{"DBGrid33", "tblPartInventory",
                                              GridColourKind::Stock};
