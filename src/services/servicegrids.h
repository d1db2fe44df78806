/*
 * Holds constant rules that tie a grid, by its object name, to the way its rows are sorted and
 * coloured. Page declarations refer to them by address, as the Parts Used page does with
 * kPartsUsedSort and kPartsUsedColours. A colour rule that names a dataset also names the fields
 * its colours depend on; one with nullptr in that place marks just the selected row.
 */
#pragma once

#include "services/servicesdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the grids of the Service, Note, Parts Used and Material pages sort on
// a title click and colour their rows.
inline constexpr GridSortRule kServiceSort{"DBGrid9", "Service", &services::tblService, true};
// The values are given by position. The nullptr near the end keeps the place of a field this rule
// does not use, so that DUEODOMETER lands in the one after it.
inline constexpr GridColourRule kServiceColours{"DBGrid9",
                                                &services::tblService,
                                                GridColourKind::PaletteA,
                                                OpenWhen::FlagClear,
                                                "CLOSED",
                                                "DUEDATE",
                                                nullptr,
                                                "DUEODOMETER"};
// The service's available and added parts and labor tasks, and its documents
// (whose grid shares the labor tasks' handler, which paints the selected row
// of its own grid).
inline constexpr GridColourRule kStockPartColours{"DBGrid36", nullptr,
                                                  GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kServicePartColours{"DBGrid37", nullptr,
                                                    GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kLaborTaskColours{"DBGrid67", nullptr,
                                                  GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kServiceLaborColours{"DBGrid68", nullptr,
                                                     GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kServiceDocumentColours{"DBGrid75", nullptr,
                                                        GridColourKind::SelectedRowOnly};
// The list ends with REMINDER: a note's colour has a date field but no odometer field.
inline constexpr GridColourRule kNoteColours{
    "DBGrid24",          &services::tblNote, GridColourKind::PaletteA,
    OpenWhen::FlagClear, "CLOSED",           "REMINDER"};
inline constexpr GridSortRule kPartsUsedSort{"DBGrid35", "Parts Used", &services::tblPartUsed,
                                             true};
// OpenWhen::Always needs no flag, so the flag's place is null. The warranty's day and odometer
// stand where the service rule has its due date and due odometer.
inline constexpr GridColourRule kPartsUsedColours{"DBGrid35",
                                                  &services::tblPartUsed,
                                                  GridColourKind::PartsUsed,
                                                  OpenWhen::Always,
                                                  nullptr,
                                                  "WARRANTYDAY",
                                                  nullptr,
                                                  "WARRANTYODO"};
inline constexpr GridColourRule kMaterialColours{"DBGrid39", nullptr,
                                                 GridColourKind::SelectedRowOnly};
