#pragma once

// The small fleet the odometer register's tests work on: a fresh database
// with the vehicles CAR1 and CAR2, bought with no odometer and without
// readings, the readings and purchase odometer a test gives them, and the
// odometer box's texts readable in failure messages.

#include "base/odometer.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <optional>
#include <ostream>
#include <vector>

namespace odoregister {
inline void PrintTo(const BoxTexts& b, std::ostream* os) {
    *os << "{covered \"" << b.covereddistance.toStdString() << "\", first \""
        << b.firstodometer.toStdString() << "\" \"" << b.firstodosource.toStdString()
        << "\", last \"" << b.odometer.toStdString() << "\" \"" << b.actualodosource.toStdString()
        << "\"}";
}
} // namespace odoregister

namespace odometerfleet {

struct StoredReading {
    const char* vehicle;
    double value;
    const char* source;
    const char* date = "2026-03-05";
};

// Creates the fleet's database as fleet.db3 in `folder`; returns its path.
inline QString create(const TempFolder& folder) {
    const QString path = folder.file(QStringLiteral("fleet.db3"));
    createDatabase(path, QStringLiteral("pw"), 1000);
    Connection db;
    db.open(path);
    db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('CAR1'), ('CAR2')"));
    return path;
}

// Replaces every reading by these, stored in this order.
inline void storeReadings(Connection& db, const std::vector<StoredReading>& readings) {
    db.exec(QStringLiteral("DELETE FROM ODOREADING"));
    for (const StoredReading& r : readings) {
        Statement st = db.prepare(QStringLiteral(
            "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, SOURCE, DATE) VALUES (?, ?, ?, ?)"));
        st.bind(1, Value(r.vehicle));
        st.bind(2, Value(r.value));
        st.bind(3, Value(r.source));
        st.bind(4, Value(r.date));
        st.step();
    }
}

// CAR1's purchase odometer; none: NULL.
inline void setPurchaseOdometer(Connection& db, std::optional<double> value) {
    Statement st =
        db.prepare(QStringLiteral("UPDATE VEHICLE SET PURCHASEODOMETER = ? WHERE IDNAME = ?"));
    st.bind(1, value ? Value(*value) : Value());
    st.bind(2, Value("CAR1"));
    st.step();
}

} // namespace odometerfleet
