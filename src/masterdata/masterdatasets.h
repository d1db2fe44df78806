/*
 * Defines each master data dataset once, pairing its name with its query and table. Inline
 * constexpr gives every definition one address across the program, so pages, registrations and
 * grid rules can point to the same object.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the masterdata pages.
namespace masterdata {

// The only definition here that sets autoApply; the others leave their options at the defaults.
inline constexpr DatasetDefinition tblList{.name = "tblList",
                                           .sql = "SELECT * FROM LIST",
                                           .table = "LIST",
                                           .options = {.autoApply = true}};
inline constexpr DatasetDefinition tblPeople{"tblPeople", "SELECT * FROM PEOPLE", "PEOPLE"};
inline constexpr DatasetDefinition tblTraining{"tblTraining", "SELECT * FROM TRAINING", "TRAINING"};
inline constexpr DatasetDefinition tblPenalty{"tblPenalty", "SELECT * FROM PENALTY", "PENALTY"};
inline constexpr DatasetDefinition tblPartner{"tblPartner", "SELECT * FROM PARTNER", "PARTNER"};
inline constexpr DatasetDefinition tblDocument{"tblDocument", "SELECT * FROM DOCUMENT", "DOCUMENT"};

} // namespace masterdata
