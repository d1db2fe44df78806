#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

class Connection;
class QDateTime;
struct FormatSettings;

// An additional expense of a tire record typed on the Tire page: stored as
// an EXPENSE row of the record's vehicle, joined to the record by MID 4 and
// SID, the record's ID.
namespace tireexpense {

struct Entry {
    QDate date;
    QString name;
    QString paidTo;
    QString type;
    QString reference;
    QString note;
    // The amounts as typed; empty net, tax and discount count as 0.
    QString net;
    QString tax;
    QString discount;
    QString total;
    bool closed = false;
};

// Whether the entry holds what an expense needs: its name and total.
bool complete(const Entry& entry);

// Writes the entry with its stamps in one transaction and returns the new
// row's ID. An amount that is no number throws EConvertError before
// anything is written.
std::int64_t add(Connection& db, const Entry& entry, const QString& vehicle, std::int64_t tireId,
                 const FormatSettings& fs, const QString& user, const QDateTime& now);

} // namespace tireexpense
