#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

class Connection;
class Dataset;

// What a user who is not an administrator may write through the SQL page's
// result grid, beyond the rights every record page tests: the log is not
// written, nor other users' messages or private reports; a fleet booking's
// decision needs the approver's right; and the program, not the user,
// fills in who changed a row and when.
namespace sqlgrid {

struct Writer {
    QString user;      // the logged-in user (messages are addressed to it)
    QString stampUser; // the name the stamps take, and reports' owner
    bool administrator = false;
    bool approver = false;
};

// The columns the program fills in on every save (CREATEDBY, CREATEDON,
// MODIFIEDBY, MODIFIEDON): a non-administrator types none of them.
bool isStampColumn(QStringView column);

// The text id that refuses writing the result's row `row` of `ds` (edited,
// appended, or, with `deleting`, about to be deleted) of the result's table
// for `writer`; nullptr when it may be written.
const char* refusal(const Dataset& ds, int row, bool deleting, const Writer& writer);

// Fills in MODIFIEDBY and MODIFIEDON of the row `rowid` of `table` (and, on
// a new row, CREATEDBY and CREATEDON where they are empty) when the table has
// them; runs inside the apply's transaction (Dataset::setRowWritten).
void stampRow(Connection& db, const QString& table, std::int64_t rowid, bool inserted,
              const QString& user, const QDateTime& now);

// Whether `table` has the MODIFIEDBY stamp.
bool hasStamps(Connection& db, const QString& table);

} // namespace sqlgrid
