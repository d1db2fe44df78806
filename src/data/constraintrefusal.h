#pragma once

#include "core/refusal.h"
#include "data/value.h"

#include <QString>

#include <functional>
#include <optional>

class Connection;
class ESQLDatabaseError;

// A write the engine refused by a rule of the tables is no fault of the
// program but something in the user's way: a value that must be unique and
// is already stored, a record other records still use, a value that refers
// to a record that does not exist. These turn the engine's error into the
// plain refusal the user is shown (caption msg_24 "Data Management"); any
// other error gives nothing and goes to the error report as it is.

// The value of a column of the row being written (for a delete, as stored).
using ColumnValue = std::function<Value(const QString& column)>;

// With the row at hand: what is in the way, found in the tables while the
// refused write's transaction is still open. A refused delete names the
// tables whose rows still use the record (db_13), a refused insert or update
// the links whose value no record holds (db_14), a value that must be unique
// the column and the value (db_15); a value kept by a record that is not
// active, which the lists do not offer, is told so with the value (db_35).
std::optional<ERefused> refusalOfWrite(Connection& db, const ESQLDatabaseError& error,
                                       const QString& table, bool deleting, const ColumnValue& row);

// Whether the row of `table` whose `column` holds `value` is kept but not
// active: the table has the ACTIVE flag, and the flag of that row is not
// set, so no lookup offers it.
bool heldInactive(Connection& db, const QString& table, const QString& column, const Value& value);

// The file stayed locked by another connection past the busy timeout.
bool isFileBusy(const ESQLDatabaseError& error);

// The disk or network folder that holds the file is full or failed to read
// or write it (an I/O error), for a file the error names.
bool isDiskFault(const ESQLDatabaseError& error);

// Without the row: the rule that refused it (db_17 for a link between
// records, db_18 with the columns for a unique value), or db_19 when the
// file stayed locked by another workstation past the busy timeout: an
// ordinary moment of a shared file, told in plain words like a refusal. So
// is a disk that is full (disk_3) or failing (disk_4, with the system's
// reason), naming the file and its folder under "Error" (msg_1): nothing of
// the program is at fault, and the engine has undone what was not written.
std::optional<ERefused> refusalOf(const ESQLDatabaseError& error);

// A statement a user wrote or stored that the engine would not prepare or
// run: a typo, an unknown table or column (db_28 with the engine's own
// message), or, on the query-only connection, a write or a hidden table
// (db_30). Both under "User input" (msg_93). A busy file gives db_19 as
// refusalOf does; an interruption, and what shows a fault of the file or the
// program (a moved, damaged, full or unreadable file, memory), give nothing.
std::optional<ERefused> refusalOfUserStatement(const ESQLDatabaseError& error);

// Runs `body`, which prepares or runs a statement a user wrote or stored:
// an error the engine gives for the statement itself is thrown as its
// refusal (refusalOfUserStatement), any other is passed on as it is.
void runUserStatement(const std::function<void()>& body);

// The statement was interrupted on purpose (the user's Cancel): nothing to
// report.
bool wasInterrupted(const ESQLDatabaseError& error);
