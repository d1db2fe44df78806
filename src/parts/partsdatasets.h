/*
 * Defines the three datasets that the parts pages and their registration share; a kit is an active
 * PART row with PARTKIT set, not a table of its own.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the parts pages.
namespace parts {

inline constexpr DatasetDefinition tblPart{"tblPart", "SELECT * FROM PART", "PART"};
inline constexpr DatasetDefinition tblPartKit{
    "tblPartKit",
    "SELECT ID, PARTNUMBER, NAME, SITE, PARTKITITEM FROM PART WHERE PARTKIT=1 and ACTIVE=1;",
    "PART"};
inline constexpr DatasetDefinition tblPartKitItem{"tblPartKitItem", "SELECT * FROM PARTKITITEM",
                                                  "PARTKITITEM"};

} // namespace parts
