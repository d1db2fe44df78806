/*
 * Reads what the reliability page needs of one vehicle: its model year and main fuel type, its
 * fill-ups, the table's events and the monthly unplanned costs. The caller takes the fuel type
 * from vehicleOf() to fillUps() and passes the resulting rows on to events(), so the fuel
 * reference and the table rest on the same fill-ups. Stored numbers pass through numberOf(), which
 * keeps a missing value apart from 0.
 */
#include "analysis/reliabilitydata.h"

#include "data/connection.h"
#include "data/statement.h"

#include <algorithm>

namespace reliability {

namespace {

// The SQL must hold the placeholder :v. Further placeholders are bound by the caller before the
// first step.
Statement forVehicle(Connection& db, const char* sql, const QString& vehicle) {
    Statement st = db.prepare(QString::fromLatin1(sql));
    st.bind(u":v", Value(vehicle));
    return st;
}

// Only the first ten characters count, so "2024-03-05 10:15" gives 5 March 2024. Text that does
// not begin with an ISO date gives an invalid QDate, not an error.
QDate dateOf(const Value& v) {
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

// A stored number; nothing for NULL or the empty text. Other text throws.
std::optional<double> numberOf(const Value& v) {
    if (v.isNull() || (v.type() == Value::Type::Text && v.toString().trimmed().isEmpty()))
        return std::nullopt;
    return v.toDouble(0);
}

} // namespace

Vehicle vehicleOf(Connection& db, const QString& vehicle) {
    Statement st = forVehicle(db, "SELECT YEAR, FUELTYPE1 FROM VEHICLE WHERE IDNAME=:v", vehicle);
    Vehicle out;
    // A vehicle that is not in the table leaves the year unset and the fuel type empty, which the
    // caller has to check.
    if (st.step()) {
        if (const std::optional<double> y = numberOf(st.value(0)))
            out.year = int(*y);
        out.fuelType1 = st.value(1).toString();
    }
    return out;
}

std::vector<FillUp> fillUps(Connection& db, const QString& vehicle, const QString& fuelType) {
    Statement st = forVehicle(db,
                              "SELECT DATE, ODOMETER, CONSUMPTION FROM FUEL WHERE VEHICLEID=:v "
                              "AND FUELTYPE=:t ORDER BY ID",
                              vehicle);
    st.bind(u":t", Value(fuelType));
    std::vector<FillUp> out;
    while (st.step()) {
        const std::optional<double> consumption = numberOf(st.value(2));
        // Skipped rows take no part in the mean and do not become events either, since events()
        // builds its fill-ups from this list.
        if (!consumption || *consumption == 0)
            continue;
        out.push_back({dateOf(st.value(0)), numberOf(st.value(1)), *consumption});
    }
    return out;
}

std::vector<Event> events(Connection& db, const QString& vehicle, const std::vector<FillUp>& fills,
                          int modelYear) {
    std::vector<Event> out;
    for (const FillUp& f : fills) {
        Event e;
        e.date = f.date;
        e.mileage = f.odometer;
        e.fuelAverage = f.consumption;
        out.push_back(e);
    }
    {
        Statement st = forVehicle(db,
                                  "SELECT DATE, ODOMETER, TOTALCOST FROM SERVICE WHERE "
                                  "VEHICLEID=:v AND TYPE='2' ORDER BY ID",
                                  vehicle);
        while (st.step()) {
            Event e;
            e.date = dateOf(st.value(0));
            e.mileage = numberOf(st.value(1));
            e.serviceCost = numberOf(st.value(2));
            out.push_back(e);
        }
    }
    {
        Statement st = forVehicle(db,
                                  "SELECT STARTDATE, ENDDATE, ODOMETER, COST FROM BREAKDOWN "
                                  "WHERE VEHICLEID=:v ORDER BY ID",
                                  vehicle);
        while (st.step()) {
            Event e;
            e.date = dateOf(st.value(0));
            e.mileage = numberOf(st.value(2));
            e.breakdown = true;
            e.breakdownCost = numberOf(st.value(3));
            e.duration = durationDays(e.date, dateOf(st.value(1)));
            out.push_back(e);
        }
    }
    // Ages are set in one pass after the three sources are joined, so fill-ups, repairs and
    // breakdowns are all measured from the same model year.
    for (Event& e : out)
        e.age = ageOf(e.date, modelYear);
    // Each event was put first in the table as it was read.
    std::reverse(out.begin(), out.end());
    order(out);
    return out;
}

std::vector<MonthSum> unplannedByMonth(Connection& db, const QString& vehicle, Unplanned what) {
    const char* sql =
        what == Unplanned::Services
            ? "SELECT strftime('%Y-%m', DATE) AS valYear, SUM(TOTALCOST) FROM "
              "SERVICE WHERE UNPLANNED=1 AND VEHICLEID=:v GROUP BY valYear ORDER BY valYear"
            : "SELECT strftime('%Y-%m', DATE) AS valYear, SUM(TOTAL) FROM "
              "EXPENSE WHERE UNPLANNED=1 AND VEHICLEID=:v GROUP BY valYear ORDER BY valYear";
    Statement st = forVehicle(db, sql, vehicle);
    std::vector<MonthSum> out;
    while (st.step()) {
        const QString month = st.value(0).toString();
        const std::optional<double> sum = numberOf(st.value(1));
        // SQLite's strftime gives NULL for a date it cannot read, and those rows form one group
        // without a month. SUM is NULL when each cost of a month is NULL. Both groups are dropped,
        // so a month without amounts does not appear as a 0.
        if (!month.isEmpty() && sum)
            out.push_back({month, *sum});
    }
    return out;
}

} // namespace reliability
