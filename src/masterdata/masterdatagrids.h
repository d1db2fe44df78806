#pragma once

#include "data/moduledatasets.h"
#include "masterdata/masterdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the grids of the people, partner, document and variables pages sort on
// a title click and colour their rows.
inline constexpr GridSortRule kPeopleSort{"DBGrid12", "People", &masterdata::tblPeople, false};
inline constexpr GridColourRule kPeopleColours{
    "DBGrid12", &masterdata::tblPeople, GridColourKind::PaletteA, OpenWhen::FlagSet, "ACTIVE"};
inline constexpr GridColourRule kTrainingColours{
    "DBGrid49",  &masterdata::tblTraining, GridColourKind::PaletteA, OpenWhen::FlagClear, "CLOSED",
    "EXPIRATION"};
inline constexpr GridColourRule kPenaltyColours{
    "DBGrid50",  &masterdata::tblPenalty, GridColourKind::PaletteA, OpenWhen::FlagClear, "CLOSED",
    "EXPIRATION"};
inline constexpr GridSortRule kPartnerSort{"DBGrid19", "Partner", &masterdata::tblPartner, false};
inline constexpr GridColourRule kPartnerColours{
    "DBGrid19", &masterdata::tblPartner, GridColourKind::PaletteA, OpenWhen::FlagSet, "ACTIVE"};
inline constexpr GridColourRule kDocumentColours{
    "DBGrid11",  &masterdata::tblDocument, GridColourKind::PaletteA, OpenWhen::FlagSet, "ACTIVE",
    "EXPIRATION"};
// The editable lists of the variables page mark their current cell.
inline constexpr GridColourRule kListColours{"DBGrid21", &masterdata::tblList,
                                             GridColourKind::CurrentCellHot};
inline constexpr GridColourRule kExchangeColours{"DBGrid23", &moduledata::tblExchange,
                                                 GridColourKind::CurrentCellHot};
