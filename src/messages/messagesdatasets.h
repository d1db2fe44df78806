/*
 * Defines two datasets, one on USERS and one on MESSAGE, both opened on demand.
 */
#pragma once

#include "data/datasetdefinition.h"

// The datasets of the messages pages.
namespace messages {

inline constexpr DatasetDefinition tblUsersReceiver{.name = "tblUsersReceiver",
                                                    .sql = "SELECT * FROM USERS",
                                                    .table = "USERS",
                                                    .opening =
                                                        DatasetDefinition::Opening::OnDemand};
// The SQL here would select all messages. MessagePage replaces it before opening with a query that
// returns no rows, so the dataset holds just the row being written.
inline constexpr DatasetDefinition tblMessageSending{.name = "tblMessageSending",
                                                     .sql = "SELECT * FROM MESSAGE",
                                                     .table = "MESSAGE",
                                                     .opening =
                                                         DatasetDefinition::Opening::OnDemand};

} // namespace messages
