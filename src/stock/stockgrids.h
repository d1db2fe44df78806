#pragma once

#include "stock/stockdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the Part Inventory page's list sorts on a title click and colours its
// rows (by the stock left).
inline constexpr GridSortRule kStockSort{"DBGrid33", "Part Inventory", &stock::tblPartInventory,
                                         false};
inline constexpr GridColourRule kStockColours{"DBGrid33", &stock::tblPartInventory,
                                              GridColourKind::Stock};
