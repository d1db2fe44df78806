#pragma once

#include "online/onlineserver.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The shared vehicle database (webdb.db3): one table DATA, one row per
// user and vehicle. Its copy comes from a server of others' making, so it
// is checked before anything reads it and opened with the engine's
// defences on; no function here runs on the GUI thread's behalf of a
// window (they block: run them through ui/backgroundwork.h).
namespace webdb {

inline constexpr const char* kFileName = "webdb.db3";

// The columns of DATA in the order the grid shows them (all but ID and
// METHODITEM).
const QStringList& gridColumns();

// Throws EDatabaseError unless `path` is an intact SQLite file whose DATA
// table has every column the program reads and writes, with no trigger or
// view that writing to it could set off. Opens it read-only.
void check(const QString& path);

struct Table {
    QStringList columns;           // gridColumns()
    std::vector<QStringList> rows; // as text, in the file's order
};
// The checked file's DATA rows.
Table read(const QString& path);

// True when `userId` owns a row.
bool userIdTaken(const QString& path, const QString& userId);

// The vehicle row the user writes.
struct Vehicle {
    QString userId, vehicleId;
    QDate date;
    QString year, maker, model, engine, transmission, fuel, body, type, bhp, kw;
    QString odometer, distance;
    int methodItem = 0; // index in consumptionMethods()
    bool active = true;
    QString fillups;
    std::optional<double> consumption; // in the unit of methodItem; none keeps the old values
    int decimals = 2;
};

// Edits the (USERID, VEHICLEID) row of the checked file or appends one,
// with the consumption in all eight units. The file stays a single file
// (no write-ahead log) for its upload.
void upsert(const QString& path, const Vehicle& vehicle);

// Downloads the shared file into `path` (replacing a previous copy only
// when the whole file came) and checks it. Returns the remote file's time,
// or -1 when the server does not tell it.
qint64 fetch(const onlineserver::WebDbAccount& account, const QString& path,
             const std::function<void(qint64, qint64)>& progress = {},
             const std::atomic_bool* cancel = nullptr);

// Uploads `path` over the shared file. Refused (EInOutError) when the
// remote file changed since `fetchedTime` (another user's update would be
// lost): the user fetches again and repeats the update.
void publish(const onlineserver::WebDbAccount& account, const QString& path, qint64 fetchedTime,
             const std::function<void(qint64, qint64)>& progress = {},
             const std::atomic_bool* cancel = nullptr);

} // namespace webdb
