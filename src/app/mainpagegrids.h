#pragma once

#include "ui/gridcolours.h"

// How the Main page's vehicle list colours its rows: the selected row only.
inline constexpr GridColourRule kVehicleListColours{"DBGrid8", nullptr,
                                                    GridColourKind::SelectedRowOnly};
