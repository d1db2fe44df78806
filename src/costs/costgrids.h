#pragma once

#include "costs/costsdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the lists of the Expense, Income, Accident and Breakdown pages sort on
// a title click and colour their rows.
inline constexpr GridSortRule kExpenseSort{"DBGrid10", "Expense", &costs::tblExpense, true};
inline constexpr GridColourRule kExpenseColours{
    "DBGrid10",          &costs::tblExpense, GridColourKind::PaletteA,
    OpenWhen::FlagClear, "CLOSED",           "REMINDER"};
inline constexpr GridSortRule kIncomeSort{"DBGrid17", "Income", &costs::tblIncome, true};
inline constexpr GridColourRule kIncomeColours{
    "DBGrid17", &costs::tblIncome, GridColourKind::PaletteA, OpenWhen::FlagClear, "CLOSED"};
inline constexpr GridSortRule kAccidentSort{"DBGrid18", "Accident", &costs::tblAccident, true};
inline constexpr GridColourRule kAccidentColours{
    "DBGrid18", &costs::tblAccident, GridColourKind::PaletteA, OpenWhen::FlagClear, "CLOSED"};
inline constexpr GridSortRule kBreakdownSort{"DBGrid20", "Breakdown", &costs::tblBreakdown, true};
inline constexpr GridColourRule kBreakdownColours{
    "DBGrid20", &costs::tblBreakdown, GridColourKind::PaletteA, OpenWhen::FlagClear, "CLOSED"};
// The expense rows joined to an accident or a breakdown.
inline constexpr GridColourRule kAccidentCostColours{"DBGrid29", nullptr,
                                                     GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kBreakdownCostColours{"DBGrid30", nullptr,
                                                      GridColourKind::SelectedRowOnly};
