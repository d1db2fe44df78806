#pragma once

#include "data/moduledatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"

// How the Users page colours its list (by the user's role).
inline constexpr GridColourRule kUserColours{"DBGrid4", &moduledata::tblUsers,
                                             GridColourKind::Users};
