#pragma once

#include "data/datasetdefinition.h"

// The datasets of the sites pages.
namespace sites {

inline constexpr DatasetDefinition tblSite{"tblSite", "SELECT * FROM SITE", "SITE"};
inline constexpr DatasetDefinition tblMovement{"tblMovement", "SELECT * FROM MOVEMENT", "MOVEMENT"};

} // namespace sites
