#pragma once


#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Connection;
class QTemporaryDir;

// Files kept in DOCUMENT rows: a file's whole content in the FILE blob
// beside the full name it was taken from (PATH). The lists read the rows
// without their content; the content is read by the row's ID when it is
// needed. Stored content is written out again or opened through a private
// copy; the file at the stored path is never opened and nothing stored is
// ever run.
namespace documentfile {

// The list statement of DOCUMENT rows: every column but FILE. With
// `vehicleOnly` the rows of the vehicle bound as :vehicle; with `activeOnly`
// the active rows only.
QString listSql(bool vehicleOnly = false, bool activeOnly = false);

// The stored content of the row `id`; empty when it has none.
QByteArray readContent(Connection& db, std::int64_t id);
// The length of the stored content of the row `id`; 0 when it has none.
std::int64_t storedSize(Connection& db, std::int64_t id);

// The whole content of the file at `path`. Throws EInOutError when there is
// no file there, when it is larger than `limitBytes`, or when it cannot be
// read.
QByteArray readFile(const QString& path, std::int64_t limitBytes);

// Stores the file's content with its full name in the row `id`, at once and
// outside any pending edits. Throws as readFile does, and EDatabaseError
// when the row is no longer stored; nothing is written then.
void attachFile(Connection& db, std::int64_t id, const QString& path, std::int64_t limitBytes);

// Drops the content and the path of the row `id`; the row stays.
void clearFile(Connection& db, std::int64_t id);

// A file attached to a service: a new DOCUMENT row named as the service,
// of the service's vehicle, linked to it by MID 21 and SID, holding the
// file, with its stamps, written whole or not at all. Returns its ID.
struct ServiceDocument {
    std::int64_t serviceId = 0;
    QString serviceName;
    QString vehicle;
};
std::int64_t attachServiceDocument(Connection& db, const ServiceDocument& service,
                                   const QString& path, std::int64_t limitBytes,
                                   const QString& user, const QDateTime& now);

} // namespace documentfile
