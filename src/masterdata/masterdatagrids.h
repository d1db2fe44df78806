#pragma once

#include "masterdata/masterdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the grids of the people, partner, document and variables pages sort on
// a title click and colour their rows.
inline constexpr GridSortRule kPeopleSort{"DBGrid12", "People", &masterdata::tblPeople, false};
inline constexpr GridColourRule kPeopleColours{"DBGrid12", "tblPeople", GridColourKind::PaletteA,
                                               OpenWhen::FlagSet, "ACTIVE"};
inline constexpr GridColourRule kTrainingColours{
    "DBGrid49",          "tblTraining", GridColourKind::PaletteA,
    OpenWhen::FlagClear, "CLOSED",      "EXPIRATION"};
inline constexpr GridColourRule kPenaltyColours{
    "DBGrid50",          "tblPenalty", GridColourKind::PaletteA,
    OpenWhen::FlagClear, "CLOSED",     "EXPIRATION"};
inline constexpr GridSortRule kPartnerSort{"DBGrid19", "Partner", &masterdata::tblPartner, false};
inline constexpr GridColourRule kPartnerColours{"DBGrid19", "tblPartner", GridColourKind::PaletteA,
                                                OpenWhen::FlagSet, "ACTIVE"};
inline constexpr GridColourRule kDocumentColours{
    "DBGrid11", "tblDocument", GridColourKind::PaletteA, OpenWhen::FlagSet, "ACTIVE", "EXPIRATION"};
// The editable lists of the variables page mark their current cell.
inline constexpr GridColourRule kListColours{"DBGrid21", "tblList", GridColourKind::CurrentCellHot};
inline constexpr GridColourRule kExchangeColours{"DBGrid23", "tblExchange",
                                                 GridColourKind::CurrentCellHot};
