/*
 * Builds the latest-price query and loads the tank data for the fuel analysis pages; the query is
 * only described here, for its receiver to run, while the tank data is read at once.
 */
#include "fuel/fuelanalysis.h"

#include "data/connection.h"
#include "data/statement.h"

FuelPriceQuery fuelPriceQuery(const std::optional<QString>& vehicle, const QDate& after) {
    FuelPriceQuery q;
    q.sql = QStringLiteral(
        "SELECT DEALER, BRAND, VEHICLEID, MAX(DATE) AS FACTOR, DATE, FUELTYPE, PRODUCT, "
        "UNITPRICE FROM FUEL WHERE (:anyvehicle OR VEHICLEID = :vehicle) AND "
        "STRFTIME('%Y-%m-%d', DATE) > :after GROUP BY DEALER, FUELTYPE");
    // With no vehicle given, the flag makes the OR true and the empty vehicle text has no effect.
    // The date is bound as year-month-day, where text order equals date order.
    q.params = {{QStringLiteral(":anyvehicle"), Value(!vehicle.has_value())},
                {QStringLiteral(":vehicle"), Value(vehicle.value_or(QString()))},
                {QStringLiteral(":after"), Value(after.toString(QStringLiteral("yyyy-MM-dd")))}};
    return q;
}

TankData readTankData(Connection& db, const QString& vehicle) {
    TankData data;
    Statement tank = db.prepare(QStringLiteral("SELECT FUELTANK FROM VEHICLE WHERE IDNAME = ?"));
    tank.bind(1, Value(vehicle));
    // Without a capacity the fill-ups are not read either, so the list stays empty.
    if (!tank.step() || tank.value(0).toString().isEmpty())
        return data;
    data.capacity = tank.value(0).toDouble(0);

    Statement fills = db.prepare(
        QStringLiteral("SELECT PRODUCT, QUANTITY, FULL FROM FUEL WHERE VEHICLEID = ? ORDER BY ID"));
    fills.bind(1, Value(vehicle));
    while (fills.step())
        data.fills.push_back(
            {fills.value(0).toString(), fills.value(1).toDouble(0), fills.value(2).isTrue()});
    return data;
}
