#pragma once

#include "purchasing/purchasingdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the Purchase Order page's grids sort on a title click and colour their
// rows.
inline constexpr GridSortRule kPurchaseOrderSort{"DBGrid26", "Purchase Order",
                                                 &purchasing::tblPurchaseOrder, false};
inline constexpr GridColourRule kPurchaseOrderColours{"DBGrid26",
                                                      &purchasing::tblPurchaseOrder,
                                                      GridColourKind::PaletteA,
                                                      OpenWhen::FlagClear,
                                                      "CLOSED",
                                                      "EXPECTEDDATE"};
// The parts available to order and the order's lines.
inline constexpr GridColourRule kOrderablePartColours{"DBGrid31", nullptr,
                                                      GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kOrderLineColours{"DBGrid32", nullptr,
                                                  GridColourKind::SelectedRowOnly};
