/*
 * Runs the fuel price query and the tank reader against a newly created database file. A test adds
 * fill-ups with fill or fillUp and reads them back through prices or readTankData. fuelPriceQuery
 * only builds the SQL and its named parameters, so prices prepares, binds and steps it, which also
 * proves that the SQL runs on the real tables.
 */
#include "fuel/fuelanalysis.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

// Two vehicles, one with an apostrophe in its name; two petrol stations.
class FuelAnalysisDatabase : public ::testing::Test {
protected:
    // The file has to be created before it can be opened. The three tanks serve the tank test:
    // '50' is a proper capacity, CAR-2 has none and CAR-3 holds a text that is no number. The
    // doubled apostrophes are SQL quoting for O'Brien's van.
    FuelAnalysisDatabase() {
        const QString file = folder.file(QStringLiteral("fuel.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('20', 'E10', 1), ('20', 'E5', 1),"
            " ('4', 'Diesel', 1), ('4', 'Petrol', 1);"
            "INSERT INTO PARTNER (NAME, ACTIVE) VALUES ('Shell', 1), ('Aral', 1);"
            "INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTANK) VALUES ('O''Brien''s van', 1, '50'),"
            " ('CAR-2', 1, NULL), ('CAR-3', 1, 'many');"));
    }
    void fill(const char* vehicle, const char* date, const char* dealer, const char* type,
              double price) {
        Statement st = db.prepare(QStringLiteral("INSERT INTO FUEL (VEHICLEID, DATE, DEALER, "
                                                 "FUELTYPE, UNITPRICE) VALUES (?, ?, ?, ?, ?)"));
        st.bind(1, Value(QString::fromUtf8(vehicle)));
        st.bind(2, Value(QString::fromLatin1(date)));
        // A null dealer is stored as NULL, for a fill-up with no station named.
        st.bind(3, dealer ? Value(QString::fromLatin1(dealer)) : Value());
        st.bind(4, Value(QString::fromLatin1(type)));
        st.bind(5, Value(price));
        st.step();
    }
    // The rows of the price query as "dealer|type|latest date|price|vehicle".
    QStringList prices(const std::optional<QString>& vehicle, QDate after) {
        const FuelPriceQuery q = fuelPriceQuery(vehicle, after);
        Statement st = db.prepare(q.sql);
        for (const auto& [name, value] : q.params)
            st.bind(name, value);
        QStringList rows;
        while (st.step()) {
            // The columns are picked by position, so a change to the query's select list must be
            // followed here. A NULL dealer turns into empty text, which is why some expected rows
            // begin with a bar.
            rows << QStringList{st.value(0).toString(), st.value(5).toString(),
                                st.value(3).toString(), st.value(7).toString(),
                                st.value(2).toString()}
                        .join(QLatin1Char('|'));
        }
        // The order of the result is not tested; the expected rows are sorted in the same way
        // before comparing.
        rows.sort();
        return rows;
    }
    // Each row gets the same date, so only the stored order can tell the fill-ups apart. The
    // quantity is passed as text to allow one that is no number.
    void fillUp(const char* vehicle, const char* product, const char* quantity, bool full) {
        Statement st = db.prepare(QStringLiteral(
            "INSERT INTO FUEL (VEHICLEID, DATE, PRODUCT, QUANTITY, FULL) VALUES (?, '2024-01-01', "
            "?, ?, ?)"));
        st.bind(1, Value(QString::fromUtf8(vehicle)));
        st.bind(2, product ? Value(QString::fromLatin1(product)) : Value());
        st.bind(3, Value(QString::fromLatin1(quantity)));
        st.bind(4, Value(full));
        st.step();
    }

    // Declared before db and so destroyed after it: the connection goes before the folder holding
    // its file.
    TempFolder folder;
    Connection db;
};

// Fill-ups without a dealer form one group across vehicles: CAR-2's of 2024-06-01 gives way to the
// van's of 2024-06-03 at 1.47. Shell Diesel keeps 1.62 of 2024-05-02 over 1.50, and drops out when
// the day asked for is 2024-05-02 itself. The vehicle name made of SQL text finds nothing because
// it is bound as a value; pasted into the statement it would match every row.
TEST_F(FuelAnalysisDatabase, ThePriceOfTheLatestFillUpPerDealerAndFuelType) {
    const char* van = "O'Brien's van";
    fill(van, "2024-03-01", "Shell", "Diesel", 1.50);
    fill(van, "2024-05-02", "Shell", "Diesel", 1.62);
    fill(van, "2024-04-01", "Shell", "Petrol", 1.80);
    fill("CAR-2", "2024-02-01", "Aral", "Diesel", 1.55);
    fill("CAR-2", "2024-06-01", nullptr, "Diesel", 1.49);
    fill(van, "2024-06-03", nullptr, "Diesel", 1.47);
    fill(van, "2023-12-31", "Aral", "Petrol", 1.99);

    const struct {
        const char* name;
        std::optional<QString> vehicle;
        QDate after;
        QStringList expected;
    } cases[] = {
        {"every vehicle",
         std::nullopt,
         QDate(2024, 1, 1),
         {"|Diesel|2024-06-03|1.47|O'Brien's van", "Aral|Diesel|2024-02-01|1.55|CAR-2",
          "Shell|Diesel|2024-05-02|1.62|O'Brien's van",
          "Shell|Petrol|2024-04-01|1.8|O'Brien's van"}},
        {"only one vehicle, its name holding quotes",
         QStringLiteral("O'Brien's van"),
         QDate(2024, 1, 1),
         {"|Diesel|2024-06-03|1.47|O'Brien's van", "Shell|Diesel|2024-05-02|1.62|O'Brien's van",
          "Shell|Petrol|2024-04-01|1.8|O'Brien's van"}},
        {"only fill-ups strictly after the day",
         std::nullopt,
         QDate(2024, 5, 2),
         {"|Diesel|2024-06-03|1.47|O'Brien's van"}},
        {"a later day lists nothing", std::nullopt, QDate(2026, 3, 5), {}},
        {"a vehicle that is not there", QStringLiteral("x' OR '1'='1"), QDate(2000, 1, 1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const, so a copy is sorted.
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(prices(c.vehicle, c.after), expected);
    }
}

TEST_F(FuelAnalysisDatabase, TankDataIsTheCapacityAndTheFillUpsInStoredOrder) {
    fillUp("O'Brien's van", "E10", "40", true);
    fillUp("O'Brien's van", nullptr, "25.5", false);
    fillUp("CAR-2", "E5", "10", true);
    const TankData van = readTankData(db, QStringLiteral("O'Brien's van"));
    ASSERT_EQ(van.capacity, 50.0);
    // An ASSERT, because the lines below index both fill-ups.
    ASSERT_EQ(van.fills.size(), 2u);
    EXPECT_EQ(van.fills[0].product, QStringLiteral("E10"));
    EXPECT_EQ(van.fills[0].quantity, 40);
    EXPECT_TRUE(van.fills[0].full);
    // A NULL product does not drop the fill-up; it comes back with an empty name.
    EXPECT_EQ(van.fills[1].product, QString());
    EXPECT_EQ(van.fills[1].quantity, 25.5);
    EXPECT_FALSE(van.fills[1].full);

    // No capacity: nothing is read further.
    for (const char* vehicle : {"CAR-2", "nobody"}) {
        // CAR-2 does have a fill-up of 10 stored, yet none is returned. A vehicle that does not
        // exist gives the same empty answer and no exception.
        const TankData none = readTankData(db, QString::fromLatin1(vehicle));
        EXPECT_FALSE(none.capacity.has_value()) << vehicle;
        EXPECT_TRUE(none.fills.empty()) << vehicle;
    }
    // A capacity or a quantity that is no number is an error.
    EXPECT_THROW(readTankData(db, QStringLiteral("CAR-3")), EConvertError);
    // Added last because it spoils every further read of this van: one bad quantity fails the
    // whole read, although the two fill-ups before it are good.
    fillUp("O'Brien's van", "E5", "lots", false);
    EXPECT_THROW(readTankData(db, QStringLiteral("O'Brien's van")), EConvertError);
}

} // namespace
