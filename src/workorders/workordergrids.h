#pragma once

#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "workorders/workordersdatasets.h"

// How the Work Order page's grids sort on a title click and colour their
// rows.
inline constexpr GridSortRule kWorkOrderSort{"DBGrid42", "Work Order", &workorders::tblWorkOrder,
                                             true};
// A failure of the list's colours is also shown in a dialog.
inline constexpr GridColourRule kWorkOrderColours{.grid = "DBGrid42",
                                                  .dataset = &workorders::tblWorkOrder,
                                                  .kind = GridColourKind::PaletteA,
                                                  .openWhen = OpenWhen::FlagClear,
                                                  .flag = "CLOSED",
                                                  .date = "DUEDATE",
                                                  .failureDialog = true};
// The tasks to put on a work order, and the order's items.
inline constexpr GridColourRule kWorkOrderTaskColours{"DBGrid40", nullptr,
                                                      GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kWorkOrderItemColours{"DBGrid41", &workorders::qryWorkorder,
                                                      GridColourKind::WorkOrderItems};
