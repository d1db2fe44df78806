#pragma once

#include "sites/sitesdatasets.h"
#include "ui/gridcolours.h"

// How the Sites and Movement lists colour their rows: an inactive site and a
// closed movement are drawn as closed.
inline constexpr GridColourRule kSiteColours{"DBGrid54", &sites::tblSite, GridColourKind::PaletteA,
                                             OpenWhen::FlagSet, "ACTIVE"};
inline constexpr GridColourRule kMovementColours{
    "DBGrid55", &sites::tblMovement, GridColourKind::PaletteA, OpenWhen::FlagClear, "CLOSED"};
