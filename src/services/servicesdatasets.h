/*
 * Defines constants that pair a dataset name with its query and its table. Being inline, each has
 * one address across the program, which suits the page registrations that refer to them by
 * pointer.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the services pages.
namespace services {

inline constexpr DatasetDefinition tblService{"tblService", "SELECT * FROM SERVICE", "SERVICE"};
inline constexpr DatasetDefinition qryServicePart{"qryServicePart", "SELECT * FROM PARTUSED",
                                                  "PARTUSED"};
// Reads the same table as qryServicePart, but under its own name and as a separate definition.
inline constexpr DatasetDefinition tblPartUsed{"tblPartUsed", "SELECT * FROM PARTUSED", "PARTUSED"};
inline constexpr DatasetDefinition qryServiceLabor{"qryServiceLabor", "SELECT * FROM LABORUSED",
                                                   "LABORUSED"};
inline constexpr DatasetDefinition qryServiceDocuments{"qryServiceDocuments",
                                                       "SELECT * FROM DOCUMENT", "DOCUMENT"};
inline constexpr DatasetDefinition tblNote{"tblNote", "SELECT * FROM NOTE", "NOTE"};

} // namespace services
