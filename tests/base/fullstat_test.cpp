/*
 * Checks the cost statistics of one vehicle against a small database whose amounts make each
 * source recognisable in the result. The fixture creates, opens and fills the database, and its
 * run helper passes vehicle, switches, distance, number pattern and currency to MakeFullStat. The
 * result holds a text for each figure and a numeric total. The figures of the sources are filled
 * whatever is ticked, while the switches decide what enters the total and the figures per
 * distance. The last tests need no database and check that the tables of figures, switches and
 * rules agree with each other.
 */
#include "base/fullstat.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <map>

#include <functional>

namespace {

// VAN-1 has a known amount in every cost source, each a different figure so
// that a wrong source shows in the total; VAN-2's rows must never count for
// VAN-1. Services: one per type 1..5, totals 1100, 2200, 3300, 4400, 5500.
class FullStatFixture : public ::testing::Test {
protected:
    FullStatFixture() {
        const QString file = folder.file(QStringLiteral("stat.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        // The part, material, labor and other costs of service types 1 to 4 differ by a factor of
        // ten, so each digit of a sum such as 1111 shows which type was counted. The LPG row of
        // VAN-1 matches neither of its two fuel types and must stay out of the fuel costs. The
        // doubled quote is SQL for the name O'Neil 3, and EMPTY has neither amounts, fuel types
        // nor a unit.
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), ('4', 'Petrol', 1),"
            "('4', 'LPG', 1), ('18', 'km', 1);"
            "INSERT INTO VEHICLE (IDNAME, ACTIVE, PURCHASEPRICE, ACTUALVALUE, FUELTYPE1, "
            "FUELTYPE2, DISTANCEUNIT) VALUES ('VAN-1', 1, 10000, 4000, 'Diesel', 'Petrol', 'km'),"
            "('VAN-2', 1, 777, 1, 'Diesel', NULL, 'km'), ('O''Neil 3', 1, NULL, NULL, 'Diesel', "
            "NULL, 'km'), ('EMPTY', 1, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID) VALUES ('VAN-1', 'buy', 500, 1),"
            "('VAN-1', 'lease', 200, 2), ('VAN-1', 'insure', 300, 3), ('VAN-1', 'tire', 8, 4),"
            "('VAN-1', 'own', 70, 5), ('VAN-1', 'breakdown', 3, 6), ('VAN-1', 'accident', 4, 7),"
            "('VAN-1', 'trip', 6, 9), ('VAN-2', 'own', 5000, 5), ('VAN-2', 'lease', 5000, 2);"
            "INSERT INTO LICENCE (VEHICLEID, PRICE) VALUES ('VAN-1', 40), ('VAN-2', 4000);"
            "INSERT INTO INCOME (VEHICLEID, COST) VALUES ('VAN-1', 25), ('VAN-2', 2500);"
            "INSERT INTO TIRE (VEHICLEID, COST) VALUES ('VAN-1', 11);"
            "INSERT INTO TIRES (TIREID, PURDATE, VEHICLE, PURPRICE) VALUES "
            "('T1', '2024-01-01', 'VAN-1', 13), ('T2', '2024-01-01', 'VAN-2', 1300);"
            "INSERT INTO TIRETRACK (VEHICLE, COST) VALUES ('VAN-1', 17);"
            "INSERT INTO TRIP (VEHICLEID, NAME, COST) VALUES ('VAN-1', 'tour', 19);"
            "INSERT INTO ACCIDENT (VEHICLEID, COST) VALUES ('VAN-1', 23);"
            "INSERT INTO BREAKDOWN (NAME, VEHICLEID, COST) VALUES ('gear', 'VAN-1', 29);"
            "INSERT INTO SERVICE (VEHICLEID, TYPE, PARTCOST, MATERIALCOST, LABORCOST, OTHERCOST, "
            "TOTALCOST) VALUES ('VAN-1', '1', 1, 2, 4, 8, 1100), ('VAN-1', '2', 10, 20, 40, 80, "
            "2200), ('VAN-1', '3', 100, 200, 400, 800, 3300), ('VAN-1', '4', 1000, 2000, 4000, "
            "8000, 4400), ('VAN-1', '5', NULL, NULL, NULL, NULL, 5500), ('VAN-2', '1', 9, 9, 9, "
            "9, 9999);"
            "INSERT INTO FUEL (VEHICLEID, FUELTYPE, COST, QUANTITY) VALUES "
            "('VAN-1', 'Diesel', 60, 40), ('VAN-1', 'Diesel', 40, 20.5), "
            "('VAN-1', 'Petrol', 50, 30), ('VAN-1', 'LPG', 999, 99), ('VAN-2', 'Diesel', 777, 7),"
            "('O''Neil 3', 'Diesel', 10.4, 5);"));
    }

    // The distance is passed as text, so tests can also give one that is empty or no number.
    FullStat run(const QString& vehicle, const CostSwitches& on, const QString& distance = "1000",
                 const QString& pattern = "0.00") {
        return MakeFullStat(db, {vehicle, on, distance, pattern, QStringLiteral("EUR")}, fs);
    }

    // A default CostSwitches already has some switches on, so they are cleared here. The loop goes
    // through the table's member pointers; a switch missing from the table would keep its default.
    static CostSwitches none() {
        CostSwitches s;
        for (const CostSwitchDef& d : costSwitchTable())
            s.*d.member = false;
        return s;
    }

    TempFolder folder;
    Connection db;
    FormatSettings fs;
};

TEST_F(FullStatFixture, EachSourceIsSummedForTheVehicleOnly) {
    const FullStat f = run(QStringLiteral("VAN-1"), CostSwitches{});
    // Several figures combine sources. v1 is the price 10000 plus the expense 500 of module 1; v5
    // adds v1, leasing, insurance and licence: 10500 + 200 + 300 + 40 = 11040. t2 is 11 + 13 + 17
    // from the three tire tables, and t1 adds the tire expense of 8. Leasing shows 200 although it
    // is not ticked by default. The quantities d2 and d3 come with two decimals, the amounts
    // without.
    const std::pair<const char*, const char*> expected[] = {
        {"v1", "10500"}, {"v6", "4000"}, {"v2", "200"},  {"v3", "300"},  {"v4", "40"},
        {"v5", "11040"}, {"e1", "70"},   {"e2", "25"},   {"t2", "41"},   {"t3", "8"},
        {"t1", "49"},    {"t5", "19"},   {"t6", "6"},    {"t4", "25"},   {"t8", "23"},
        {"t9", "4"},     {"t7", "27"},   {"t11", "29"},  {"t12", "3"},   {"t10", "32"},
        {"s1", "1111"},  {"s2", "2222"}, {"s3", "4444"}, {"s4", "8888"}, {"s5", "16500"},
        {"f1", "100"},   {"f2", "50"},   {"f3", "150"},  {"d1", "1000"}, {"d2", "60.50"},
        {"d3", "30.00"},
    };
    for (const auto& [name, text] : expected) {
        // Figures are found by name and read through a pointer to a member of FullStat. The
        // assertion stops the test on an unknown name, before the null pointer would be used.
        const CostFigure* field = nullptr;
        for (const CostFigure& candidate : costFigures())
            if (QLatin1String(candidate.name) == QLatin1String(name))
                field = &candidate;
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(f.*field->text, QString::fromLatin1(text)) << name;
    }
}

// Each row ticks some switches on top of none and expects the total.
TEST_F(FullStatFixture, TheTotalSumsExactlyTheTickedSwitches) {
    using Tick = std::function<void(CostSwitches&)>;
    // Vs6 to Vs9 do not add anything themselves; they limit the service costs to certain types.
    // Vs5 with Vs6 and Vs7 gives 1100 + 2200 = 3300, and Vs1 with Vs8 takes the part cost of type
    // 4 only, 1000. With no type ticked, or with Vs10, all five types count. Type 5 has no switch
    // among these four, so ticking them all gives 11000 and not 16500.
    const struct {
        const char* what;
        Tick tick;
        double total;
    } cases[] = {
        {"nothing", [](CostSwitches&) {}, 0},
        {"defaults", [](CostSwitches& s) { s = CostSwitches{}; }, 100 + 16500 + 41},
        {"purchase", [](CostSwitches& s) { s.Vv1 = true; }, 10500},
        {"purchase less residual value", [](CostSwitches& s) { s.Vv2 = true; }, 6500},
        {"leasing", [](CostSwitches& s) { s.Vv3 = true; }, 200},
        {"insurance", [](CostSwitches& s) { s.Vv4 = true; }, 300},
        {"licence", [](CostSwitches& s) { s.Vv5 = true; }, 40},
        {"expense page", [](CostSwitches& s) { s.Vo1 = true; }, 70},
        {"income is subtracted", [](CostSwitches& s) { s.Vo2 = true; }, -25},
        {"fuel 1", [](CostSwitches& s) { s.Vf1 = true; }, 100},
        {"fuel 2", [](CostSwitches& s) { s.Vf2 = true; }, 50},
        {"tire records", [](CostSwitches& s) { s.Vt1 = true; }, 41},
        {"tire expense", [](CostSwitches& s) { s.Vt2 = true; }, 8},
        {"trip records", [](CostSwitches& s) { s.Vt3 = true; }, 19},
        {"trip expense", [](CostSwitches& s) { s.Vt4 = true; }, 6},
        {"accident records", [](CostSwitches& s) { s.Va1 = true; }, 23},
        {"accident expense", [](CostSwitches& s) { s.Va2 = true; }, 4},
        {"breakdown records", [](CostSwitches& s) { s.Vb1 = true; }, 29},
        {"breakdown expense", [](CostSwitches& s) { s.Vb2 = true; }, 3},
        {"service parts", [](CostSwitches& s) { s.Vs1 = true; }, 1111},
        {"service material", [](CostSwitches& s) { s.Vs2 = true; }, 2222},
        {"service labor", [](CostSwitches& s) { s.Vs3 = true; }, 4444},
        {"service other cost", [](CostSwitches& s) { s.Vs4 = true; }, 8888},
        {"service total, no type ticked: all, warranty included",
         [](CostSwitches& s) { s.Vs5 = true; }, 16500},
        {"All wins over a ticked type", [](CostSwitches& s) { s.Vs5 = s.Vs10 = s.Vs6 = true; },
         16500},
        {"maintenance and repair", [](CostSwitches& s) { s.Vs5 = s.Vs6 = s.Vs7 = true; }, 3300},
        {"recall is type 4", [](CostSwitches& s) { s.Vs5 = s.Vs8 = true; }, 4400},
        {"other is type 3", [](CostSwitches& s) { s.Vs5 = s.Vs9 = true; }, 3300},
        {"four types, warranty left out",
         [](CostSwitches& s) { s.Vs5 = s.Vs6 = s.Vs7 = s.Vs8 = s.Vs9 = true; }, 11000},
        {"recall part cost", [](CostSwitches& s) { s.Vs1 = s.Vs8 = true; }, 1000},
        {"everything of the vehicle",
         [](CostSwitches& s) {
             // Income enters with a minus sign and the untyped service total with all 16500, so
             // the sum is 27868.
             s.Vv1 = s.Vv3 = s.Vv4 = s.Vv5 = s.Vo1 = s.Vo2 = s.Vf1 = s.Vf2 = true;
             s.Vt1 = s.Vt2 = s.Vt3 = s.Vt4 = s.Va1 = s.Va2 = s.Vb1 = s.Vb2 = s.Vs5 = true;
         },
         10500 + 200 + 300 + 40 + 70 - 25 + 150 + 49 + 25 + 27 + 32 + 16500},
    };
    for (const auto& c : cases) {
        // Each row starts from cleared switches, so no tick carries over from the row before.
        CostSwitches on = none();
        c.tick(on);
        const FullStat f = run(QStringLiteral("VAN-1"), on);
        EXPECT_DOUBLE_EQ(f.total, c.total) << c.what;
    }
}

TEST_F(FullStatFixture, PerDistanceFiguresFollowThePatternCurrencyAndUnit) {
    // Fuel 1, the service total and the tire records are on by default; income and fuel 2 are
    // added to them.
    CostSwitches on = CostSwitches{};
    on.Vo2 = on.Vf2 = true;
    const FullStat f = run(QStringLiteral("VAN-1"), on);
    EXPECT_EQ(f.vp1, "16666.00 EUR"); // 150 + 16500 + 41 - 25
    // 16666 / 1000 = 16.666, rounded by the pattern to 16.67. The unit comes from the vehicle's
    // own record.
    EXPECT_EQ(f.vp2, "16.67 EUR/1km");
    EXPECT_EQ(f.vp12, "0.15 EUR/1km");
    EXPECT_EQ(f.vp3, "0.10 EUR/1km");
    EXPECT_EQ(f.vp4, "0.05 EUR/1km");
    EXPECT_EQ(f.vp5, "16.50 EUR/1km");
    EXPECT_EQ(f.vp6, "0.00 EUR/1km"); // expense page not ticked
    EXPECT_EQ(f.vp7, "0.04 EUR/1km");
    // -25 / 1000 = -0.025 is shown as -0.03, rounded away from zero.
    EXPECT_EQ(f.vp11, "-0.03 EUR/1km");
}

TEST_F(FullStatFixture, NoDistanceShowsZeroPerDistance) {
    // Zero, negative, empty and unreadable distances are treated alike: no division and no
    // exception. The figures per distance become a bare "0" without currency or unit, while the
    // total is still formatted, 100 + 16500 + 41.
    for (const char* distance : {"0", "-5", "", "abc"}) {
        const FullStat f =
            run(QStringLiteral("VAN-1"), CostSwitches{}, QString::fromLatin1(distance));
        for (const QString* t : {&f.vp2, &f.vp3, &f.vp4, &f.vp5, &f.vp6, &f.vp7, &f.vp8, &f.vp9,
                                 &f.vp10, &f.vp11, &f.vp12})
            EXPECT_EQ(*t, "0") << distance;
        EXPECT_EQ(f.vp1, "16641.00 EUR") << distance;
    }
}

TEST_F(FullStatFixture, TheAverageDividesTheTotalAsShown) {
    // The pattern "0" rounds the total 10.4 to 10 before the division, giving 20. Dividing the
    // exact amount would give 20.8, shown as 21. The name also proves that an apostrophe does not
    // break the queries.
    CostSwitches on = none();
    on.Vf1 = true;
    const FullStat f =
        run(QStringLiteral("O'Neil 3"), on, QStringLiteral("0.5"), QStringLiteral("0"));
    EXPECT_EQ(f.vp1, "10 EUR");
    EXPECT_EQ(f.vp2, "20 EUR/1km"); // 10 / 0.5, not 10.4 / 0.5
    // The source figure is not subject to the pattern and keeps its decimal.
    EXPECT_EQ(f.f1, "10.4");
}

TEST_F(FullStatFixture, AVehicleWithoutRecordsShowsZeroEverywhere) {
    // The distance must be "0" here, because d1 repeats it and would otherwise show 1000. vp1 is
    // left out of the loop since it carries the pattern and the currency even at zero.
    const FullStat f = run(QStringLiteral("EMPTY"), CostSwitches{}, QStringLiteral("0"));
    for (const CostFigure& field : costFigures()) {
        if (QLatin1String(field.name) != QLatin1String("vp1")) {
            EXPECT_EQ(f.*field.text, "0") << field.name;
        }
    }
    EXPECT_EQ(f.vp1, "0.00 EUR");
    // Unknown vehicles too.
    EXPECT_EQ(run(QStringLiteral("NONE"), CostSwitches{}).vp1, "0.00 EUR");
}

TEST_F(FullStatFixture, AStoredAmountThatIsNoNumberStopsTheRun) {
    // SQLite stores text in a numeric column when it cannot convert it, so such a value can really
    // occur. It must raise an exception and not count as 0, which would show a plausible but wrong
    // total.
    db.exec(QStringLiteral("UPDATE VEHICLE SET PURCHASEPRICE='lots' WHERE IDNAME='VAN-2'"));
    EXPECT_THROW(run(QStringLiteral("VAN-2"), CostSwitches{}), Exception);
    // The other vehicles' figures are untouched by it.
    EXPECT_EQ(run(QStringLiteral("VAN-1"), CostSwitches{}).v1, "10500");
}

// The figures are written once, each with its box and its comparison row:
// every box is shown, and the comparison's rows run from 1 without a gap
// or a row taken twice, so every row's label (comp_<row>) has its figure.
TEST(CostFigures, EachFigureHasItsBoxAndTheComparisonRowsRunWithoutGaps) {
    QSet<QString> names;
    std::map<int, QString> rows;
    for (const CostFigure& f : costFigures()) {
        EXPECT_FALSE(names.contains(QLatin1String(f.name))) << f.name;
        names.insert(QLatin1String(f.name));
        // A figure may have no box, in which case the pointer is null and there is no caption to
        // look for.
        if (f.box) {
            // The boxes are kept in a local, so that begin and end surely belong to the same
            // container.
            const auto boxes = costFigureBoxes();
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const CostFigureBox& b) {
                return qstrcmp(b.caption, f.box) == 0;
            })) << f.name;
        }
        // A row of 0 or less means that the figure takes no part in the comparison.
        if (f.comparisonRow > 0) {
            EXPECT_FALSE(rows.count(f.comparisonRow)) << f.name << " row " << f.comparisonRow;
            rows[f.comparisonRow] = QLatin1String(f.name);
        }
    }
    // The lines below read the first and the last entry, which an empty map does not have.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.begin()->first, 1);
    // The map is sorted and its keys are distinct. With the first at 1, the last equals the count
    // only if nothing is skipped: rows 1, 2 and 4 would give 4 against 3.
    EXPECT_EQ(rows.rbegin()->first, int(rows.size()));
    // The vehicle's total is shown, not compared.
    EXPECT_FALSE(
        std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.second == u"v5"; }));
}

TEST(CostSwitchRules, EverySwitchAndRuleNamesAKnownSwitch) {
    // A new switch changes this count: 5 Vv, 2 Vo, 2 Vf, 4 Vt, 2 Va, 2 Vb and 10 Vs make 27.
    EXPECT_EQ(costSwitchTable().size(), 27u);
    // Rules name their switches by text, which the compiler cannot check; a misspelt name shows up
    // here.
    for (const CostSwitchRule& rule : costSwitchRules()) {
        EXPECT_NE(findCostSwitch(QLatin1String(rule.ticked)), nullptr) << rule.ticked;
        for (const char* other : rule.excluded)
            EXPECT_NE(findCostSwitch(QLatin1String(other)), nullptr) << other;
    }
    EXPECT_EQ(findCostSwitch(u"Vx1"), nullptr);
}

} // namespace
