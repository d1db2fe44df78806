#pragma once

#include "parts/partsdatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the Part page's list sorts on a title click and colours its rows.
inline constexpr GridSortRule kPartSort{"DBGrid13", "Part", &parts::tblPart, false};
inline constexpr GridColourRule kPartColours{"DBGrid13", &parts::tblPart, GridColourKind::PaletteA,
                                             OpenWhen::FlagSet, "ACTIVE"};
