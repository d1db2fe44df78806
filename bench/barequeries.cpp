/*
 * Sends fixed SELECTs straight to the SQLite C API and adds up the bytes of the columns they
 * return. bareRead takes one statement through its whole life, from prepare to finalize, and the
 * other functions are chains of such calls whose sums they pass up. No statement is kept for a
 * later call, so preparing is part of the work each time. The connection belongs to the caller and
 * stays open.
 */
#include "barequeries.h"

#include <sqlite3.h>

#include <array>
#include <vector>

std::int64_t bareRead(sqlite3* db, const char* sql, const QByteArray& first,
                      const QByteArray& second) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // Null decides here, not emptiness: an empty but non-null array is bound as empty text, while
    // a null one (the default argument) leaves the parameter unbound, which SQLite treats as NULL.
    if (!first.isNull())
        sqlite3_bind_text(stmt, 1, first.constData(), int(first.size()), SQLITE_TRANSIENT);
    if (!second.isNull())
        sqlite3_bind_text(stmt, 2, second.constData(), int(second.size()), SQLITE_TRANSIENT);
    std::int64_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            (void)sqlite3_column_value(stmt, c);
            // Asking for the bytes makes SQLite turn a number into text first, so an integer 1250
            // adds 4 and a NULL adds 0.
            bytes += sqlite3_column_bytes(stmt, c);
        }
    }
    sqlite3_finalize(stmt);
    return bytes;
}

std::int64_t bareFigures(sqlite3* db, const QByteArray& vehicle, const QByteArray& fuel1,
                         const QByteArray& fuel2, bool skipEmptyTypes) {
    std::int64_t b = 0;
    b += bareRead(db,
                  "SELECT PURCHASEPRICE, ACTUALVALUE, FUELTYPE1, FUELTYPE2, DISTANCEUNIT "
                  "FROM VEHICLE WHERE IDNAME=?1",
                  vehicle);
    // Grouping gives a row only for a MID that has expenses, so a vehicle without any adds
    // nothing.
    b += bareRead(db,
                  "SELECT MID, SUM(TOTAL) FROM EXPENSE WHERE VEHICLEID=?1 "
                  "AND MID IN (1,2,3,4,5,6,7,9) GROUP BY MID",
                  vehicle);
    for (const char* sql : {"SELECT SUM(PRICE) FROM LICENCE WHERE VEHICLEID=?1",
                            "SELECT SUM(COST) FROM INCOME WHERE VEHICLEID=?1",
                            "SELECT SUM(COST) FROM TIRE WHERE VEHICLEID=?1",
                            "SELECT SUM(PURPRICE) FROM TIRES WHERE VEHICLE=?1",
                            "SELECT SUM(COST) FROM TIRETRACK WHERE VEHICLE=?1",
                            "SELECT SUM(COST) FROM TRIP WHERE VEHICLEID=?1",
                            "SELECT SUM(COST) FROM ACCIDENT WHERE VEHICLEID=?1",
                            "SELECT SUM(COST) FROM BREAKDOWN WHERE VEHICLEID=?1",
                            "SELECT SUM(PARTCOST), SUM(MATERIALCOST), SUM(LABORCOST), "
                            "SUM(OTHERCOST), SUM(TOTALCOST) FROM SERVICE WHERE VEHICLEID=?1"})
        b += bareRead(db, sql, vehicle);
    for (const QByteArray& type : {fuel1, fuel2}) {
        // With "Petrol" and an empty second type this runs one fuel query when skipping and two
        // when not.
        if (skipEmptyTypes && type.isEmpty())
            continue;
        b += bareRead(db,
                      "SELECT SUM(COST), SUM(QUANTITY) FROM FUEL WHERE VEHICLEID=?1 "
                      "AND FUELTYPE=?2",
                      vehicle, type);
    }
    return b;
}

std::int64_t bareSummaries(sqlite3* db, const QByteArray& v) {
    std::int64_t b = 0;
    b += bareRead(db, kBareFillUpOdometers, v);
    b += bareRead(db, "SELECT FUELTYPE1, FUELTYPE2, CONSUMPTION FROM VEHICLE WHERE IDNAME=?1", v);
    for (const char* order : {"DESC", "ASC"}) {
        // A sort direction cannot be bound as a parameter, so it is joined into the text. The
        // array needs a name because bareRead gets a bare pointer into it. ID ASC settles ties: of
        // equal odometers the lowest ID wins in both directions.
        const QByteArray sql = QByteArray("SELECT ODOMETER, SOURCE FROM ODOREADING WHERE "
                                          "VEHICLEID=?1 AND ODOMETER IS NOT NULL ORDER BY "
                                          "ODOMETER ") +
                               order + " , ID ASC LIMIT 1";
        b += bareRead(db, sql.constData(), v);
    }
    b += bareRead(db, "SELECT PURCHASEODOMETER FROM VEHICLE WHERE IDNAME=?1", v);
    return b;
}

std::int64_t bareComparison(sqlite3* db) {
    // The list is complete and its statement finalized before the per-vehicle reads begin, so they
    // do not run inside an open outer query.
    std::vector<std::array<QByteArray, 3>> vehicles;
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT IDNAME, FUELTYPE1, FUELTYPE2 FROM VEHICLE WHERE ACTIVE=1 "
                           "ORDER BY ROWID",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::array<QByteArray, 3> v;
            // The text pointer lasts only until the next step, hence the copy. A NULL fuel type
            // becomes a null array, which bareFigures then skips as empty.
            for (int c = 0; c < 3; ++c)
                v[std::size_t(c)] =
                    QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                               sqlite3_column_bytes(stmt, c));
            vehicles.push_back(v);
        }
        sqlite3_finalize(stmt);
    }
    std::int64_t b = 0;
    for (const auto& [v, fuel1, fuel2] : vehicles) {
        b += bareRead(db, kBareFillUpOdometers, v);
        b += bareFigures(db, v, fuel1, fuel2, true);
    }
    return b;
}
