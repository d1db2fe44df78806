/*
 * Defines the shared datasets as compile-time constants. Being inline, each has one address in the
 * whole program, which the module relies on when it finds a dataset by its definition's address.
 * An entry that names no opening takes the default, AtLogin.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets the window and several page folders share, and those of no
// page (working queries a stored report may name). The data module holds
// them from its start.
namespace moduledata {

inline constexpr DatasetDefinition tblVehicle{"tblVehicle", "SELECT * FROM VEHICLE", "VEHICLE"};
inline constexpr DatasetDefinition tblUsers{"tblUsers", "SELECT * FROM USERS", "USERS"};
inline constexpr DatasetDefinition prgDataversion{"prgDataversion", "pragma data_version;", ""};
inline constexpr DatasetDefinition tblSettings{.name = "tblSettings",
                                               .sql = "SELECT * FROM SETTINGS",
                                               .table = "SETTINGS",
                                               .opening = DatasetDefinition::Opening::OnDemand};
inline constexpr DatasetDefinition tblLog{.name = "tblLog",
                                          .sql = "SELECT * FROM LOG",
                                          .table = "LOG",
                                          .opening = DatasetDefinition::Opening::OnDemand};
inline constexpr DatasetDefinition tblMessage{"tblMessage", "SELECT * FROM MESSAGE", "MESSAGE"};
// Same statement and table as tblMessage, but a Dataset of its own, so the two can be opened and
// closed separately.
inline constexpr DatasetDefinition tblMessageSent{"tblMessageSent", "SELECT * FROM MESSAGE",
                                                  "MESSAGE"};
inline constexpr DatasetDefinition tblExchange{"tblExchange", "SELECT * FROM EXCHANGE", "EXCHANGE"};
inline constexpr DatasetDefinition tblModuleID{"tblModuleID", "SELECT * FROM MODULEID", "MODULEID"};
inline constexpr DatasetDefinition qryVehicle{"qryVehicle", "SELECT * FROM VEHICLE where ACTIVE=1",
                                              "VEHICLE"};
// Selects the same rows as qryVehicle, yet RefreshAll re-reads that one and passes this one over
// by its name.
inline constexpr DatasetDefinition tblActiveVehicle{
    "tblActiveVehicle", "SELECT * FROM VEHICLE WHERE ACTIVE=1;", "VEHICLE"};
inline constexpr DatasetDefinition qryMainSite{"qryMainSite", "SELECT * FROM SITE WHERE ACTIVE=1;",
                                               "SITE"};
// With an empty statement, the module's open methods pass this and the next two over, although
// openedAtLogin() still lists their names.
inline constexpr DatasetDefinition qryCertificateFuel{"qryCertificateFuel", "", ""};
inline constexpr DatasetDefinition qryCertificateOdo{"qryCertificateOdo", "", ""};
inline constexpr DatasetDefinition qryCertificateService{"qryCertificateService", "", ""};

} // namespace moduledata
