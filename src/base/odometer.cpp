/*
 * Stores odometer readings in the table ODOREADING and builds the texts that sum them up for the
 * working vehicle. Writing functions run in a transaction of their own and leave the box alone;
 * registerSavedReading() joins both, storing first and then updating the box if the reading
 * belongs to the working vehicle. The summary is worked out from the highest and lowest stored
 * reading and the vehicle's purchase reading. The box lives in the session, and code that changes
 * it in place calls boxTextsChanged() afterwards.
 */
#include "base/odometer.h"

#include "base/appcontext.h"
#include "base/consumption.h"
#include "base/guarded.h"
#include "base/texttable.h"
#include "core/dateformat.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/transaction.h"

#include <optional>

namespace odoregister {
namespace {

// Written the same way under every locale, because registerReading() finds duplicates by comparing
// this text.
QString storedDate(const QDateTime& now) {
    return now.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Opens no transaction itself: the caller holds one and must commit it.
void insertReading(Connection& db, const Reading& reading, const Stamp& stamp) {
    Statement st = db.prepare(QStringLiteral(
        "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE, CREATEDBY, CREATEDON) "
        "VALUES (?, ?, ?, ?, ?, ?)"));
    st.bind(1, Value(reading.vehicle));
    st.bind(2, Value(reading.value));
    st.bind(3, Value(storedDate(stamp.now)));
    st.bind(4, Value(reading.source));
    // CREATEDBY refers to a user; without one it stays empty (NULL).
    st.bind(5, stamp.user.isEmpty() ? Value() : Value(stamp.user));
    st.bind(6, Value(storedDateTime(stamp.now)));
    st.step();
}

struct Extreme {
    double value;
    QString source;
};

// The highest or lowest reading of the vehicle; of equal readings the one
// stored first gives the source.
std::optional<Extreme> extremeReading(Connection& db, const QString& vehicle, bool highest) {
    // Only the fixed word DESC or ASC is joined into the SQL, while the vehicle is bound. ID stays
    // ascending in both directions, which settles ties the same way for the highest and the lowest
    // reading.
    Statement st = db.prepare(
        QStringLiteral("SELECT ODOMETER, SOURCE FROM ODOREADING "
                       "WHERE VEHICLEID = ? AND ODOMETER IS NOT NULL ORDER BY ODOMETER ") +
        (highest ? QStringLiteral("DESC") : QStringLiteral("ASC")) +
        QStringLiteral(", ID ASC LIMIT 1"));
    st.bind(1, Value(vehicle));
    if (!st.step())
        return std::nullopt;
    return Extreme{st.value(0).toDouble(0), st.value(1).toString()};
}

// An unknown vehicle, NULL and an empty text all give no value. That differs from 0, which is a
// real purchase reading and can lower the start of the distance.
std::optional<double> purchaseOdometer(Connection& db, const QString& vehicle) {
    Statement st =
        db.prepare(QStringLiteral("SELECT PURCHASEODOMETER FROM VEHICLE WHERE IDNAME = ?"));
    st.bind(1, Value(vehicle));
    if (!st.step())
        return std::nullopt;
    const Value v = st.value(0);
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toDouble(0);
}

} // namespace

// A reading is a duplicate when vehicle, day, value and source all agree; the time of day does not
// matter. The result is true only when a row was added, and registerSavedReading() relies on that.
bool registerReading(Connection& db, const Reading& reading, const Stamp& stamp) {
    Transaction transaction(db);
    Statement same =
        db.prepare(QStringLiteral("SELECT 1 FROM ODOREADING WHERE VEHICLEID = ? AND DATE = ? "
                                  "AND ODOMETER = ? AND SOURCE = ? LIMIT 1"));
    same.bind(1, Value(reading.vehicle));
    same.bind(2, Value(storedDate(stamp.now)));
    same.bind(3, Value(reading.value));
    same.bind(4, Value(reading.source));
    if (same.step())
        return false;
    insertReading(db, reading, stamp);
    transaction.commit();
    return true;
}

// Stores without looking for duplicates, so the same reading can appear twice on one day.
void appendReading(Connection& db, const Reading& reading, const Stamp& stamp) {
    Transaction transaction(db);
    insertReading(db, reading, stamp);
    transaction.commit();
}

int deleteVehicleReadings(Connection& db, const QString& vehicle) {
    Transaction transaction(db);
    Statement st = db.prepare(QStringLiteral("DELETE FROM ODOREADING WHERE VEHICLEID = ?"));
    st.bind(1, Value(vehicle));
    st.step();
    // Read directly after the DELETE, since a later statement could change the count.
    const auto deleted = static_cast<int>(db.changes());
    transaction.commit();
    return deleted;
}

BoxTexts noVehicleBox() {
    return {QString(), QString(), QStringLiteral("..."), QString(), QStringLiteral("...")};
}

BoxTexts odometerSummary(Connection& db, const QString& vehicle, const BoxTexts& current,
                         const TextTable& texts, const FormatSettings& fs) {
    // Starting from the present texts means that an empty vehicle, or one without readings, leaves
    // the box as it was.
    BoxTexts box = current;
    if (vehicle.isEmpty())
        return box;
    // Last and first go by value, not by date or order of entry.
    const std::optional<Extreme> last = extremeReading(db, vehicle, true);
    const std::optional<Extreme> first = extremeReading(db, vehicle, false);
    if (!last || !first)
        return box;

    // The prefix ends in a blank of its own; one more separates the word.
    const QString prefix = texts.text("msg_121") + QLatin1Char(' ');
    box.odometer = FloatToStr(last->value, fs);
    box.actualodosource = prefix + last->source;

    // With readings 12000 and 15000 and a purchase at 11500, the first value becomes 11500 and the
    // distance 3500. A purchase at 12500 is ignored, and the distance is 3000.
    double firstValue = first->value;
    box.firstodometer = FloatToStr(first->value, fs);
    box.firstodosource = prefix + first->source;
    // The vehicle was bought with fewer kilometres than its first reading
    // shows: the distance counts from the purchase.
    if (const std::optional<double> purchase = purchaseOdometer(db, vehicle);
        purchase && *purchase < firstValue) {
        firstValue = *purchase;
        box.firstodometer = FloatToStr(*purchase, fs);
        box.firstodosource = prefix + texts.text("msg_59");
    }

    box.covereddistance =
        last->value == firstValue ? QStringLiteral("0") : FloatToStr(last->value - firstValue, fs);
    return box;
}

void CalcOdo(AppContext& app) {
    guarded(app.report, "CalcOdo", [&app] { summariseWorkingVehicle(app); });
}

// Unlike CalcOdo() it has no guard, so an exception reaches the caller. The box is assigned only
// once the summary is complete and therefore keeps its old texts in that case.
void summariseWorkingVehicle(AppContext& app) {
    WorkingVehicle& working = app.session.working;
    working.box = working.vehicle.isEmpty()
                      ? noVehicleBox()
                      : odometerSummary(app.db.connection(), working.vehicle, working.box,
                                        app.texts, app.formats);
    working.boxTextsChanged();
}

// Takes its figures from `summary` without asking the database, and passes a changed copy of the
// box to showBox().
void showFillUpSummary(AppContext& app, const FuelSummary& summary) {
    odoregister::BoxTexts shown = app.session.working.box;
    const QString sourceWord = app.texts.text("msg_121");
    const QString fuelWord = app.texts.text("msg_60");
    shown.odometer = summary.odometer;
    shown.actualodosource = odometerSourceCaption(summary.odometerFromFuel, sourceWord, fuelWord);
    shown.firstodometer = summary.firstOdometer;
    shown.firstodosource =
        odometerSourceCaption(summary.firstOdometerFromFuel, sourceWord, fuelWord);
    shown.covereddistance = summary.coveredDistance;
    app.session.working.showBox(shown);
}

void registerSavedReading(AppContext& app, const Reading& reading) {
    guarded(app.report, "OdoReading", [&] {
        if (!registerReading(app.db.connection(), reading,
                             {app.session.StatusUser, app.clock().now()}))
            return;
        // The box summarises the working vehicle alone.
        WorkingVehicle& working = app.session.working;
        // Without the test for an empty name, a reading without a vehicle would match an unset
        // working vehicle and be shown.
        if (working.vehicle.isEmpty() || reading.vehicle != working.vehicle)
            return;
        working.box.odometer = FloatToStr(reading.value, app.formats);
        working.box.actualodosource = reading.source;
        working.boxTextsChanged();
    });
}

} // namespace odoregister
