// The recomputation after one change (FuelAverageFrom) against the whole
// one (FuelAverage): over generated histories of fill-ups, each change is
// made to two vehicles alike, one recomputed from the change on, the other
// whole, and every computed column of both must agree after each change.

#include "base/consumption.h"

#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

const QString kPetrol = QStringLiteral("Petrol");
const QString kLpg = QStringLiteral("LPG");
const QString kWhole = QStringLiteral("WHOLE");
const QString kTail = QStringLiteral("TAIL");

class TailRecomputation : public ::testing::Test {
public:
    TailRecomputation() {
        const QString file = folder.file(QStringLiteral("fuel.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Petrol', 1), ('4', 'LPG', 1), "
            "('4', 'Diesel', 1);"
            "INSERT INTO VEHICLE (IDNAME, FUELTYPE1, FUELTYPE2, CONSUMPTION, CO2) VALUES "
            "('WHOLE', 'Petrol', 'LPG', 2, 1), ('TAIL', 'Petrol', 'LPG', 2, 1);"));
        params.fuelType1 = kPetrol;
        params.fuelType2 = kLpg;
        params.unit = ConsumptionUnit::QuantityPer100Distance;
        params.co2Kind = Co2Kind::PetrolLitreKm;
        params.round = roundingByPattern(QStringLiteral("0.00"), fs);
    }

    struct Fill {
        Value odometer;
        double quantity = 40;
        bool full = true;
        bool missed = false;
        QString fuelType = kPetrol;
    };

    // The same fill-up for both vehicles, WHOLE's first: the IDs of the
    // two keep the same order.
    void add(const Fill& f) {
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO FUEL (VEHICLEID, FUELTYPE, ODOMETER, QUANTITY, FULL, "
                           "MISSED) VALUES (?, ?, ?, ?, ?, ?)"));
        for (const QString& vehicle : {kWhole, kTail}) {
            st.reset();
            st.bind(1, Value(vehicle));
            st.bind(2, Value(f.fuelType));
            st.bind(3, f.odometer);
            st.bind(4, Value(f.quantity));
            st.bind(5, Value(f.full));
            st.bind(6, Value(f.missed));
            st.step();
        }
    }

    // Runs `sql` on the n-th fill-up (by ID) of each vehicle.
    void change(int n, const QString& sql, const Value& value = {}) {
        for (const QString& vehicle : {kWhole, kTail}) {
            Statement st =
                db.prepare(sql + QStringLiteral(" WHERE ID = (SELECT ID FROM FUEL WHERE "
                                                "VEHICLEID = ?2 ORDER BY ID LIMIT 1 OFFSET ?3)"));
            if (!value.isNull())
                st.bind(1, value);
            st.bind(2, Value(vehicle));
            st.bind(3, Value(n));
            st.step();
        }
    }

    std::vector<Value> odometers(const QString& vehicle) {
        Statement st =
            db.prepare(QStringLiteral("SELECT ODOMETER FROM FUEL WHERE VEHICLEID = ? ORDER BY ID"));
        st.bind(1, Value(vehicle));
        std::vector<Value> values;
        while (st.step())
            values.push_back(st.value(0));
        return values;
    }

    // Every computed column of the vehicle's fill-ups, by ID, with the ID.
    std::vector<std::vector<Value>> computed(const QString& vehicle) {
        Statement st = db.prepare(
            QStringLiteral("SELECT ID, MILEAGE, CONSUMPTION, DISTANCEPERUNIT, CO2AVERAGE, "
                           "CO2WEIGTH FROM FUEL WHERE VEHICLEID = ? ORDER BY ID"));
        st.bind(1, Value(vehicle));
        std::vector<std::vector<Value>> rows;
        while (st.step()) {
            std::vector<Value> row;
            for (int c = 0; c < 6; ++c)
                row.push_back(st.value(c));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // The columns without the IDs, for comparing both vehicles.
    static std::vector<std::vector<Value>> values(std::vector<std::vector<Value>> rows) {
        for (auto& row : rows)
            row.erase(row.begin());
        return rows;
    }

    // Recomputes both after a change at odometer `from`; gives what the
    // tail recomputation reported.
    ::Recomputation recomputeBoth(double from) {
        const std::vector<std::vector<Value>> before = computed(kTail);
        FuelAverage(db, kWhole, params);
        const ::Recomputation tail = FuelAverageFrom(db, kTail, params, from);
        const std::vector<std::vector<Value>> after = computed(kTail);
        EXPECT_EQ(values(after), values(computed(kWhole)));
        // The IDs reported written are those whose values changed.
        std::vector<std::int64_t> changed;
        for (const auto& row : after) {
            const auto old = std::find_if(before.begin(), before.end(),
                                          [&](const auto& b) { return b[0] == row[0]; });
            if (old == before.end() || *old != row)
                changed.push_back(row[0].toInt64(0));
        }
        std::vector<std::int64_t> written = tail.written;
        std::sort(written.begin(), written.end());
        // A new row whose values stayed NULL is not written; one that changed is.
        for (const std::int64_t id : changed) {
            const bool isNew = std::none_of(before.begin(), before.end(),
                                            [&](const auto& b) { return b[0].toInt64(0) == id; });
            if (!isNew) {
                EXPECT_TRUE(std::binary_search(written.begin(), written.end(), id)) << id;
            }
        }
        return tail;
    }

    TempFolder folder;
    Connection db;
    FormatSettings fs;
    ConsumptionParams params;
};

TEST_F(TailRecomputation, AgreesWithTheWholeOneOverGeneratedHistories) {
    int tails = 0;
    int changes = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        db.exec(QStringLiteral("DELETE FROM FUEL"));
        std::mt19937 random(seed);
        const auto chance = [&](int percent) {
            return std::uniform_int_distribution<int>(0, 99)(random) < percent;
        };
        const auto pick = [&](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        const auto randomFill = [&](double odometer) {
            Fill f;
            f.odometer = Value(odometer);
            f.quantity = 5 + pick(50);
            f.full = chance(65);
            f.missed = !f.full && chance(25);
            f.fuelType = chance(70) ? kPetrol : (chance(85) ? kLpg : QStringLiteral("Diesel"));
            return f;
        };
        double top = 1000;
        const int initial = 4 + pick(30);
        for (int i = 0; i < initial; ++i) {
            // Sometimes the same odometer again, sometimes one stored late.
            if (!chance(15))
                top += 100 + pick(700);
            add(randomFill(chance(10) ? top - pick(2000) : top));
        }
        FuelAverage(db, kWhole, params);
        FuelAverage(db, kTail, params);
        ASSERT_EQ(values(computed(kTail)), values(computed(kWhole)));

        for (int step = 0; step < 8; ++step) {
            SCOPED_TRACE(step);
            const std::vector<Value> stored = odometers(kTail);
            const int n = static_cast<int>(stored.size());
            double from = 0;
            const int what = pick(10);
            if (what < 5 || n < 4) { // a new fill-up, mostly at the top
                top += chance(10) ? 0 : 100 + pick(700);
                const double odometer = chance(80) ? top : top - pick(3000);
                add(randomFill(odometer));
                from = odometer;
            } else if (what < 8) { // an edit in the middle
                const int row = pick(n);
                const double old = stored[static_cast<std::size_t>(row)].toDouble(0);
                switch (pick(4)) {
                case 0: {
                    const double moved = old + pick(1200) - 600;
                    change(row, QStringLiteral("UPDATE FUEL SET ODOMETER = ?1"), Value(moved));
                    from = std::min(old, moved);
                    break;
                }
                case 1:
                    change(row, QStringLiteral("UPDATE FUEL SET QUANTITY = ?1"),
                           Value(double(5 + pick(50))));
                    from = old;
                    break;
                case 2:
                    change(row, QStringLiteral("UPDATE FUEL SET FULL = 1 - FULL, MISSED = 0"));
                    from = old;
                    break;
                default:
                    change(row, QStringLiteral("UPDATE FUEL SET FUELTYPE = ?1"),
                           Value(chance(50) ? kLpg : kPetrol));
                    from = old;
                }
            } else { // a deletion
                const int row = pick(n);
                from = stored[static_cast<std::size_t>(row)].toDouble(0);
                change(row, QStringLiteral("DELETE FROM FUEL"));
            }
            ++changes;
            if (!recomputeBoth(from).whole)
                ++tails;
            // The same again over the rows as they now are, from the change
            // and whole, writes nothing.
            EXPECT_TRUE(FuelAverageFrom(db, kTail, params, from).written.empty());
            EXPECT_TRUE(FuelAverageFrom(db, kTail, params, 0).written.empty());
            if (HasFailure())
                return;
        }
    }
    // The histories are short and a second fuel type is rare in them, so
    // many changes need the whole recomputation; enough take the other way
    // for the comparison to mean something.
    EXPECT_GT(tails, changes / 4) << tails << " of " << changes;
}

// What the computation cannot show to be the same is computed whole.
TEST_F(TailRecomputation, FallsBackToTheWholeOne) {
    const struct {
        const char* name;
        std::function<void(TailRecomputation&)> change; // after the first whole run
        double from;
    } cases[] = {
        {"the unit changed",
         [](TailRecomputation& t) { t.params.unit = ConsumptionUnit::DistancePerQuantity; }, 5000},
        {"the decimals changed",
         [](TailRecomputation& t) {
             t.params.round = roundingByPattern(QStringLiteral("0.000"), t.fs);
         },
         5000},
        {"the offset changed", [](TailRecomputation& t) { t.params.odometerOffset = 1.02; }, 5000},
        {"the fuel types swapped",
         [](TailRecomputation& t) { std::swap(t.params.fuelType1, t.params.fuelType2); }, 5000},
        {"fewer than three full fill-ups below the change", [](TailRecomputation&) {}, 2500},
        {"a fuel type without a point to start from",
         [](TailRecomputation& t) { t.change(7, QStringLiteral("UPDATE FUEL SET FULL = 0")); },
         5000},
        {"an odometer is empty text",
         [](TailRecomputation& t) { t.change(2, QStringLiteral("UPDATE FUEL SET ODOMETER = ''")); },
         5000},
        {"an older row holds another value",
         [](TailRecomputation& t) {
             t.change(4, QStringLiteral("UPDATE FUEL SET CONSUMPTION = 1"));
         },
         5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM FUEL"));
        params.fuelType1 = kPetrol;
        params.fuelType2 = kLpg;
        for (int i = 0; i < 10; ++i) {
            Fill f;
            f.odometer = Value(1000.0 + 500 * i);
            f.quantity = 30 + i;
            f.fuelType = i % 4 == 3 ? kLpg : kPetrol;
            add(f);
        }
        FuelAverage(db, kWhole, params);
        FuelAverage(db, kTail, params);
        c.change(*this);
        EXPECT_TRUE(recomputeBoth(c.from).whole);
    }
}

// Fill-ups saved one after the other at the top each take the way from the
// change on, however many came before, writing only the new one (a new
// full fill-up after a full one changes no older row).
TEST_F(TailRecomputation, EachNewFillUpAtTheTopIsComputedFromItsOwnOdometer) {
    const struct {
        const char* name;
        bool secondType; // every third new fill-up is LPG
        bool partials;   // every other new fill-up is a partial one
    } cases[] = {
        {"full fill-ups of one fuel type", false, false},
        {"both fuel types", true, false},
        {"partial fill-ups between", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM FUEL"));
        double odometer = 1000;
        for (int i = 0; i < 12; ++i) {
            Fill f;
            f.odometer = Value(odometer += 400);
            f.fuelType = i % 3 == 2 ? kLpg : kPetrol;
            add(f);
        }
        FuelAverage(db, kWhole, params);
        FuelAverage(db, kTail, params);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            Fill f;
            f.odometer = Value(odometer += 450);
            f.quantity = 31 + i;
            f.full = !(c.partials && i % 2 == 1);
            f.fuelType = c.secondType && i % 3 == 2 ? kLpg : kPetrol;
            add(f);
            const ::Recomputation done = recomputeBoth(odometer);
            EXPECT_FALSE(done.whole);
            const std::int64_t newest = db.lastInsertRowId(); // TAIL's, added last
            EXPECT_EQ(done.written, std::vector<std::int64_t>{newest});
        }
    }
}

// Nothing is written for two fill-ups or fewer, as with the whole one.
TEST_F(TailRecomputation, TwoFillUpsAreLeftAlone) {
    Fill f;
    f.odometer = Value(1000.0);
    add(f);
    f.odometer = Value(1500.0);
    add(f);
    EXPECT_FALSE(FuelAverageFrom(db, kTail, params, 1500).ran);
    EXPECT_FALSE(db.inTransaction());
}

} // namespace
