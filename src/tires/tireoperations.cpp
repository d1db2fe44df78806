/*
 * Carries out the work on tires directly in SQL, apart from any page. An operation first converts
 * the panel's texts, then opens a transaction, reads the tire's row, checks that its state allows
 * the work, writes TIRES and TIRETRACK and commits; an exception on the way leaves the commit out.
 * The distances rest on these logs: a mount row gives the starting odometer, the dismount stores
 * the difference as MILEAGE, and completedMileage adds those up.
 */
#include "tires/tireoperations.h"

#include "core/dateformat.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <vector>

namespace tireops {

// The base class is initialised before the members, so its text is formed while both ids still
// hold their values; only then are they moved.
TireRefused::TireRefused(QString captionId, QString textId)
    : EDatabaseError(QStringLiteral("%1: %2").arg(captionId, textId)),
      captionId_(std::move(captionId)), textId_(std::move(textId)) {}

namespace {

const QString kTire = QStringLiteral("msg_64");

// Marked noreturn, so callers can treat the code after a refusal as unreachable.
[[noreturn]] void refuse(const char* textId) {
    throw TireRefused(kTire, QString::fromLatin1(textId));
}

Value number(const QString& text, const FormatSettings& fs) {
    // An empty text becomes a null value and not 0, so a tread that was not measured is not logged
    // as a tread of 0. Other texts go through StrToFloat, whose exception ends the operation.
    if (text.trimmed().isEmpty())
        return {};
    return Value(StrToFloat(text.trimmed(), fs));
}

Value textOrNull(const QString& text) {
    return text.isEmpty() ? Value() : Value(text);
}

// The panel's values as the TIRETRACK row stores them; converts every
// number before anything is written.
struct Converted {
    Value odometer, cost, tread, pressure;
};

Converted convert(const Panel& p, const FormatSettings& fs) {
    // Odometer and cost are mandatory, while tread and pressure may be empty and are then stored
    // as null. A cost of 0 has to be typed.
    if (p.odometer.trimmed().isEmpty() || p.cost.trimmed().isEmpty())
        refuse("msg_37");
    return {number(p.odometer, fs), number(p.cost, fs), number(p.tread, fs),
            number(p.pressure, fs)};
}

struct Tire {
    QString code;
    bool mounted = false;
    bool inactive = false;
    QString vehicle;
    // Kept as a Value so that a null position reaches the log as null instead of turning into a
    // number.
    Value position;
};

std::optional<Tire> readTire(Connection& db, std::int64_t id) {
    Statement st = db.prepare(QStringLiteral(
        "SELECT TIREID, MOUNTED, INACTIVE, VEHICLE, POSITION FROM TIRES WHERE ID=?"));
    st.bind(1, Value(id));
    if (!st.step())
        return std::nullopt;
    return Tire{st.value(0).toString(), st.value(1).isTrue(), st.value(2).isTrue(),
                st.value(3).toString(), st.value(4)};
}

// Runs an UPDATE that must change exactly one row.
void updateOne(Connection& db, const QString& sql, const std::vector<Value>& values) {
    // The values are bound in the order of the question marks; SQL parameters count from 1, the
    // vector from 0.
    Statement st = db.prepare(sql);
    for (std::size_t i = 0; i < values.size(); ++i)
        st.bind(static_cast<int>(i + 1), values[i]);
    st.step();
    // The WHERE clauses of the callers repeat the state they expect. If the row no longer matches,
    // no row changes and the exception keeps the caller from committing.
    if (db.changes() != 1)
        throw TireRefused(kTire, QStringLiteral("tire_1"));
}

void logOperation(const Context& c, Kind kind, const QString& code, const QString& vehicle,
                  const Value& position, const Panel& p, const Converted& v,
                  const QString& operationName, const Value& mileage,
                  std::optional<std::int64_t> tripId) {
    // Turns the kind into the row's flag columns: for Kind::Repair only REPAIR is true. ROTATE is
    // false for every kind logged here.
    const auto flag = [kind](Kind k) { return Value(kind == k); };
    std::vector<NewColumn> columns = {
        {QStringLiteral("TIREID"), Value(code)},
        {QStringLiteral("DATE"), p.date.isValid() ? Value(p.date.toString(Qt::ISODate)) : Value()},
        {QStringLiteral("ODOMETER"), v.odometer},
        {QStringLiteral("VEHICLE"), Value(vehicle)},
        {QStringLiteral("POSITION"), position},
        {QStringLiteral("COST"), v.cost},
        {QStringLiteral("TREAD"), v.tread},
        {QStringLiteral("PRESSURE"), v.pressure},
        {QStringLiteral("TECHNICIAN"), textOrNull(p.technician)},
        {QStringLiteral("GARAGE"), textOrNull(p.garage)},
        {QStringLiteral("MOUNT"), flag(Kind::Mount)},
        {QStringLiteral("DISMOUNT"), flag(Kind::Dismount)},
        {QStringLiteral("INSPECTION"), flag(Kind::Inspection)},
        {QStringLiteral("REPAIR"), flag(Kind::Repair)},
        {QStringLiteral("ROTATE"), Value(false)},
        {QStringLiteral("OTHER"), flag(Kind::Other)},
        {QStringLiteral("OPERATION"), Value(operationName)},
        {QStringLiteral("MILEAGE"), mileage},
        {QStringLiteral("NOTE"), Value(p.note)},
        {QStringLiteral("MID"), tripId ? Value(9) : Value()},
        {QStringLiteral("SID"), tripId ? Value(*tripId) : Value()},
    };
    // The stamps are appended to the columns, so they have to be added before the insert. MID and
    // SID are set together or are both null.
    addNewRowStamps(columns, c.user, c.now);
    insertRow(c.db, QStringLiteral("TIRETRACK"), columns);
}

} // namespace

std::set<int> takenPositions(Connection& db, const QString& vehicle) {
    // Rows without a position are left out, as a null would otherwise be read as position 0.
    Statement st = db.prepare(
        QStringLiteral("SELECT POSITION FROM TIRES WHERE VEHICLE=? AND POSITION IS NOT NULL"));
    st.bind(1, Value(vehicle));
    std::set<int> taken;
    while (st.step())
        taken.insert(static_cast<int>(st.value(0).toInt64(0)));
    return taken;
}

void mount(const Context& c, std::int64_t tireId, const QString& vehicle, int position,
           const Panel& panel, const QString& operationName) {
    // Positions count from 1, so 0 or less is treated like a missing entry.
    if (position < 1)
        refuse("msg_37");
    const Converted v = convert(panel, c.fs);
    Transaction transaction(c.db);
    const std::optional<Tire> tire = readTire(c.db, tireId);
    // Checked within the transaction that also writes, because the tire or the position may have
    // been taken since the page listed it as free.
    if (!tire || tire->mounted || tire->inactive ||
        takenPositions(c.db, vehicle).contains(position))
        throw TireRefused(kTire, QStringLiteral("tire_1"));
    updateOne(c.db,
              QStringLiteral("UPDATE TIRES SET VEHICLE=?, POSITION=?, MOUNTED=1, MODIFIEDBY=?, "
                             "MODIFIEDON=? WHERE ID=? AND MOUNTED=0"),
              {Value(vehicle), Value(position), Value(c.user), Value(storedDateTime(c.now)),
               Value(tireId)});
    // The mileage stays null: a mount only starts a period, and SUM skips nulls.
    logOperation(c, Kind::Mount, tire->code, vehicle, Value(position), panel, v, operationName,
                 Value(), std::nullopt);
    transaction.commit();
}

std::optional<double> dismount(const Context& c, std::int64_t tireId, const QString& vehicle,
                               const Panel& panel, const QString& operationName) {
    const Converted v = convert(panel, c.fs);
    Transaction transaction(c.db);
    const std::optional<Tire> tire = readTire(c.db, tireId);
    if (!tire || !tire->mounted || tire->vehicle != vehicle)
        throw TireRefused(kTire, QStringLiteral("tire_1"));
    std::optional<double> mileage;
    // Without a mount row there is nothing to measure from. The dismount still goes ahead, with a
    // null mileage and none as the result.
    if (const std::optional<MountStart> start = latestMount(c.db, tire->code)) {
        const double odometer = v.odometer.toDouble(0);
        // Mounted at 42000 and taken off at 47500, the tire covered 5500; an equal odometer gives
        // 0, and a lower one is refused.
        if (odometer < start->odometer)
            refuse("msg_183");
        mileage = odometer - start->odometer;
    }
    // The position comes from the copy read above, so the log keeps the place the tire had
    // although the update clears it in TIRES.
    logOperation(c, Kind::Dismount, tire->code, vehicle, tire->position, panel, v, operationName,
                 mileage ? Value(*mileage) : Value(), std::nullopt);
    updateOne(c.db,
              QStringLiteral("UPDATE TIRES SET VEHICLE=NULL, POSITION=NULL, MOUNTED=0, "
                             "MODIFIEDBY=?, MODIFIEDON=? WHERE ID=? AND MOUNTED=1 AND VEHICLE=?"),
              {Value(c.user), Value(storedDateTime(c.now)), Value(tireId), Value(vehicle)});
    transaction.commit();
    return mileage;
}

void recordWork(const Context& c, Kind kind, std::int64_t tireId, const QString& vehicle,
                const Panel& panel, const QString& operationName,
                std::optional<std::int64_t> tripId) {
    const Converted v = convert(panel, c.fs);
    // The other kinds are identified by their flag column; Other is told apart only by its name.
    if (kind == Kind::Other && operationName.trimmed().isEmpty())
        refuse("msg_37");
    Transaction transaction(c.db);
    const std::optional<Tire> tire = readTire(c.db, tireId);
    if (!tire || !tire->mounted || tire->vehicle != vehicle)
        throw TireRefused(kTire, QStringLiteral("tire_1"));
    // Looked up in the same transaction, so that the log does not get the ID of a trip deleted in
    // the meantime.
    if (tripId) {
        Statement trip = c.db.prepare(QStringLiteral("SELECT ID FROM TRIP WHERE ID=?"));
        trip.bind(1, Value(*tripId));
        if (!trip.step())
            throw TireRefused(kTire, QStringLiteral("tire_1"));
    }
    updateOne(c.db, QStringLiteral("UPDATE TIRES SET MODIFIEDBY=?, MODIFIEDON=? WHERE ID=?"),
              {Value(c.user), Value(storedDateTime(c.now)), Value(tireId)});
    logOperation(c, kind, tire->code, vehicle, tire->position, panel, v, operationName, Value(),
                 tripId);
    transaction.commit();
}

std::optional<double> completedMileage(Connection& db, const QString& tireCode) {
    // SUM gives one row even when nothing matches, holding NULL, which number() turns into none.
    Statement st = db.prepare(QStringLiteral("SELECT SUM(MILEAGE) FROM TIRETRACK WHERE TIREID=?"));
    st.bind(1, Value(tireCode));
    if (!st.step())
        return std::nullopt;
    return st.value(0).number();
}

Value savedMileage(const std::optional<double>& completed, const Value& stored, bool mounted) {
    if (!completed)
        return stored;
    const std::optional<double> current = stored.number();
    // With 8000 completed and 9500 stored, a mounted tire keeps 9500, as the extra 1500 belong to
    // its running period; a tire that is off the vehicle gets 8000.
    if (mounted && current && *current > *completed)
        return stored;
    return Value(*completed);
}

std::optional<MountStart> latestMount(Connection& db, const QString& tireCode) {
    // The latest mount is the one with the highest ID, whatever its date. Mounts without an
    // odometer are passed over, since no distance can be counted from them.
    Statement st = db.prepare(
        QStringLiteral("SELECT ODOMETER, VEHICLE FROM TIRETRACK WHERE TIREID=? AND MOUNT=1 AND "
                       "ODOMETER IS NOT NULL ORDER BY ID DESC LIMIT 1"));
    st.bind(1, Value(tireCode));
    if (!st.step())
        return std::nullopt;
    return MountStart{st.value(0).toDouble(0), st.value(1).toString()};
}

QString tripsToLinkSql(bool onlyOpen) {
    // IS NOT TRUE also holds for NULL; a plain NOT CLOSED would be NULL there and drop those trips
    // from the list.
    return onlyOpen ? QStringLiteral("SELECT * FROM TRIP WHERE CLOSED IS NOT TRUE")
                    : QStringLiteral("SELECT * FROM TRIP");
}

} // namespace tireops
