/*
 * Checks how the list pages narrow their rows by a yes/no flag and by vehicle or site, and how the
 * licence switch and first/last navigation act on a dataset. Each test starts from a freshly
 * created database, opens datasets through the shared module, applies a filter by calling the UI
 * function directly, and compares the names still showing with an expected string. Rows inserted
 * behind an open dataset reveal whether a choice worked on the rows in memory or read the database
 * again. Several tests run their cases in sequence on one dataset, so the order of the steps
 * matters.
 */
#include "ui/listfilters.h"

#include "core/exceptions.h"
#include "data/dataset.h"
#include "data/dbmodule.h"
#include "data/moduledatasets.h"
#include "data/newdatabase.h"
#include "data/tables/tabledef.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include "costs/costsdatasets.h"
#include "masterdata/masterdatasets.h"
#include "services/servicesdatasets.h"
#include "tasks/tasksdatasets.h"
#include "vehicles/vehiclesdatasets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A new database with two vehicles (V1 active, V2 not), three sites and a few
// rows per list, each row named so the tests can say which ones show.
class ListFilterTest : public ::testing::Test {
protected:
    ListFilterTest() {
        createDatabase(file, QStringLiteral("pw"), 1000);
        // The tests also open tblVehicle, which needs no entry in this list.
        dm.add({&costs::tblExpense, &masterdata::tblPeople, &masterdata::tblDocument,
                &vehicles::tblLicense, &services::tblService, &tasks::tblServiceItem});
        dm.connect(file);
        insert("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES (?, ?)", {"V1", 1});
        insert("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES (?, ?)", {"V2", 0});
        for (const char* site : {"S1", "S2", "O'Hare"})
            insert("INSERT INTO SITE (NAME) VALUES (?)", {site});
        // The flag takes all three states for V1: set, clear and NULL. e4 belongs to another
        // vehicle and e9 to none, so a vehicle filter that lets either through shows up by name.
        const std::vector<std::vector<Value>> expenses = {{"e1", "V1", 1},
                                                          {"e2", "V1", 0},
                                                          {"e3", "V1", nullptr},
                                                          {"e4", "V2", 1},
                                                          {"e9", nullptr, 1}};
        for (const auto& row : expenses)
            insert("INSERT INTO EXPENSE (NAME, VEHICLEID, CLOSED) VALUES (?, ?, ?)", row);
        // Active and inactive people both occur with a site and without one, so the flag and the
        // site condition can be told apart. O'Hare puts a quote inside a value that the filter has
        // to compare.
        const std::vector<std::vector<Value>> people = {{"A", 1, "S1"},    {"B", 1, "S2"},
                                                        {"C", 1, nullptr}, {"D", 0, "S1"},
                                                        {"E", 0, nullptr}, {"F", 1, "O'Hare"}};
        for (const auto& row : people)
            insert("INSERT INTO PEOPLE (FULLNAME, ACTIVE, SITE) VALUES (?, ?, ?)", row);
        for (const auto& row : std::vector<std::vector<Value>>{{"t1", 1}, {"t2", 0}, {"t3", 1}})
            insert("INSERT INTO SERVICEITEM (NAME, ACTIVE) VALUES (?, ?)", row);
        const std::vector<std::vector<Value>> vehicleRows = {
            {"x1", "V1", 1}, {"x2", "V1", 0}, {"x3", "V2", 1}, {"x4", "V2", 0}};
        for (const auto& row : vehicleRows) {
            insert("INSERT INTO LICENCE (NAME, VEHICLEID, ACTIVE) VALUES (?, ?, ?)", row);
            insert("INSERT INTO DOCUMENT (NAME, VEHICLEID, ACTIVE) VALUES (?, ?, ?)", row);
        }
    }

    // Writes straight through the connection, past the datasets: a dataset that is already open
    // doesn't show the row until it reads again. The tests rely on this.
    void insert(const char* sql, const std::vector<Value>& values) {
        Statement statement = dm.connection().prepare(QString::fromLatin1(sql));
        // Parameters are numbered from 1, the vector from 0.
        for (std::size_t i = 0; i < values.size(); ++i)
            statement.bind(static_cast<int>(i) + 1, values[i]);
        statement.step();
    }

    Dataset& opened(const char* name) {
        Dataset& ds = dm.dataset(QString::fromLatin1(name));
        ds.open(dm.connection());
        return ds;
    }

    // The named column of the rows the dataset shows, joined by blanks.
    static QString shown(const Dataset& ds, const char* column = "NAME") {
        // Rows come in the order the dataset presents them, so a comparison checks order as well
        // as content. No rows give an empty string, the expected value "" in the tables below.
        QStringList values;
        for (int i = 0; i < ds.recordCount(); ++i)
            values << ds.row(i).value(QString::fromLatin1(column)).toString();
        return values.join(QLatin1Char(' '));
    }

    // Declaration order matters: the path is built from the folder, and destruction runs in
    // reverse, so the module goes before the folder that holds its database file.
    TempFolder folder;
    QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Tdbmodule dm;
};

// The filters of the pages these rows stand for, and a choice by the name of
// its radio button's kind: all<n>, active<n> (the flag true), inactive<n>.
const ThreeWayFilter kExpenses{&costs::tblExpense, "CLOSED", FilterScope::Vehicle};
const ThreeWayFilter kPeople{&masterdata::tblPeople, "ACTIVE", FilterScope::Site};
const ThreeWayFilter kTasks{&tasks::tblServiceItem, "ACTIVE", FilterScope::None};
const ThreeWayFilter kVehicles{&moduledata::tblVehicle, "ACTIVE", FilterScope::None};

FilterChoice choiceOf(const char* radio) {
    // Only the start of the name counts, so "active11" gives Flagged. "inactive1" doesn't start
    // with "active" and falls through to Unflagged, as would any unknown name.
    const QLatin1String name(radio);
    return name.startsWith(QLatin1String("all"))      ? FilterChoice::All
           : name.startsWith(QLatin1String("active")) ? FilterChoice::Flagged
                                                      : FilterChoice::Unflagged;
}

} // namespace

TEST_F(ListFilterTest, VehicleScopeFiltersLoadedRowsAndAllReadsThemAgain) {
    Dataset& expenses = opened("tblExpense"); // every vehicle's rows loaded
    struct Step {
        const char* radio;
        const char* vehicle;
        const char* expected;
    };
    // A failed ASSERT leaves only this lambda, not the test, so a later run would still execute.
    const auto run = [&](const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.radio) + " " + s.vehicle);
            applyThreeWayFilter(dm, kExpenses, choiceOf(s.radio),
                                {QString::fromLatin1(s.vehicle), QString()});
            ASSERT_TRUE(expenses.isOpen());
            EXPECT_EQ(shown(expenses), QLatin1String(s.expected));
        }
    };
    run({
        {"active1", "V1", "e1"},
        {"inactive1", "V1", "e2 e3"}, // a flag holding NULL is open
        {"active1", "", ""},          // no vehicle matches a row without one
        {"all1", "V1", "e1 e2 e3"},
    });
    // After All, the limit to V1 lies in which rows were read, not in a filter on them.
    EXPECT_FALSE(expenses.isFiltered());

    // Closed and Open work on the rows loaded last; All reads the database.
    insert("INSERT INTO EXPENSE (NAME, VEHICLEID, CLOSED) VALUES ('e5', 'V1', 1)", {});
    // The rows in memory are still e1, e2 and e3, so e5 stays out of the first step and V2 finds
    // nothing, although e4 is in the database. Only All for V1 brings e5 in.
    run({
        {"active1", "V1", "e1"},
        {"active1", "V2", ""}, // vehicle changed since the rows were read
        {"all1", "V1", "e1 e2 e3 e5"},
        {"all1", "", ""},
    });
}

TEST_F(ListFilterTest, SiteScopeShowsTheSitesRowsAndThoseWithoutASite) {
    Dataset& people = opened("tblPeople");
    // G is active and has no site, so it would match several cases below if a choice read the
    // database again. It appears in none of them.
    insert("INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('G', 1)", {}); // not loaded
    struct Case {
        const char* radio;
        const char* site;
        const char* expected;
    };
    // With S1, the active choice keeps A (S1) and C (no site) and drops B and F, which have other
    // sites. An empty site sets no limit, so everyone with the right flag shows.
    const std::vector<Case> cases = {
        {"active2", "", "A B C F"},   {"inactive2", "", "D E"},   {"all2", "", "A B C D E F"},
        {"active2", "S1", "A C"},     {"inactive2", "S1", "D E"}, {"all2", "S1", "A C D E"},
        {"active2", "O'Hare", "C F"}, {"all2", "S2", "B C E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radio) + " " + c.site);
        // The vehicle is filled in on purpose: a filter with site scope has to ignore it.
        applyThreeWayFilter(dm, kPeople, choiceOf(c.radio),
                            {QStringLiteral("V1"), QString::fromLatin1(c.site)});
        EXPECT_EQ(shown(people, "FULLNAME"), QLatin1String(c.expected));
    }
    // Left by the last case, All with S2: unlike the vehicle scope, All here keeps a filter on the
    // loaded rows. The SITE='' part is what admits C and E, whose site is NULL.
    EXPECT_EQ(people.filterDescription(), QStringLiteral("SITE='S2' or SITE=''"));
}

TEST_F(ListFilterTest, FlagOnlyFiltersNeverReadTheDatabase) {
    Dataset& tasks = opened("tblServiceItem");
    Dataset& vehicles = opened("tblVehicle");
    // t4 and V3 are active but arrive after loading, so their absence from every expected list,
    // even under All, shows that nothing was read again.
    insert("INSERT INTO SERVICEITEM (NAME, ACTIVE) VALUES ('t4', 1)", {});
    insert("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('V3', 1)", {});
    struct Case {
        const char* radio;
        const ThreeWayFilter& filter;
        const Dataset* dataset;
        const char* column;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"active11", kTasks, &tasks, "NAME", "t1 t3"},
        {"inactive11", kTasks, &tasks, "NAME", "t2"},
        {"all11", kTasks, &tasks, "NAME", "t1 t2 t3"},
        {"inactive", kVehicles, &vehicles, "IDNAME", "V2"},
        {"active", kVehicles, &vehicles, "IDNAME", "V1"},
        {"all", kVehicles, &vehicles, "IDNAME", "V1 V2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        applyThreeWayFilter(dm, c.filter, choiceOf(c.radio), {});
        EXPECT_EQ(shown(*c.dataset, c.column), QLatin1String(c.expected));
    }
}

TEST_F(ListFilterTest, AClosedDatasetIsNoFailure) {
    Dataset& expenses = dm.dataset(u"tblExpense");
    ASSERT_FALSE(expenses.isOpen());
    const FilterContext v1{QStringLiteral("V1"), QString()};

    applyThreeWayFilter(dm, kExpenses, FilterChoice::Unflagged, v1); // kept for the next open
    EXPECT_FALSE(expenses.isOpen());
    expenses.open(dm.connection());
    // The filter set while closed takes effect on opening: e2 has the flag 0 and e3 NULL, while e1
    // is closed.
    EXPECT_EQ(shown(expenses), QStringLiteral("e2 e3"));

    expenses.close();
    for (const NavigationMove move : {NavigationMove::First, NavigationMove::Last})
        EXPECT_NO_THROW(navigate(expenses, move));
    applyThreeWayFilter(dm, kExpenses, FilterChoice::All, v1); // reads the vehicle's rows
    EXPECT_EQ(shown(expenses), QStringLiteral("e1 e2 e3"));
}

TEST_F(ListFilterTest, OnlyActiveLicencesOfTheVehiclePagesCurrentRow) {
    Dataset& vehicles = opened("tblVehicle");
    Dataset& licences = opened("tblLicense");
    struct Case {
        const char* vehicleRow; // nullptr: tblVehicle closed
        bool onlyActive;
        const char* expected;
    };
    // Without the vehicle dataset there is no current vehicle, and the list must then be empty
    // rather than show every licence.
    const std::vector<Case> cases = {
        {"V1", true, "x1"},
        {"V1", false, "x1 x2"},
        {"V2", true, "x3"},
        {nullptr, false, ""},
    };
    for (const Case& c : cases) {
        // The row name may be null, so a substitute text is traced.
        SCOPED_TRACE(c.vehicleRow ? c.vehicleRow : "closed");
        if (c.vehicleRow) {
            if (!vehicles.isOpen())
                vehicles.open(dm.connection());
            // Moving the current row is how the vehicle is chosen, as the call below gets no
            // vehicle name.
            ASSERT_TRUE(vehicles.locate(u"IDNAME", Value(c.vehicleRow)));
        } else {
            vehicles.close();
        }
        onlyActiveLicenseChange(dm, licences, c.onlyActive);
        EXPECT_EQ(shown(licences), QLatin1String(c.expected));
    }
}

TEST_F(ListFilterTest, FirstAndLastFollowTheShownOrderAndEndAnEdit) {
    Dataset& people = opened("tblPeople");
    Dataset& services = opened("tblService"); // no rows
    applyThreeWayFilter(dm, kPeople, FilterChoice::Flagged, {});
    // The sort is descending: the active people A, B, C and F show as F, C, B, A, so Last is A and
    // First is F. D and E are filtered out.
    people.setSort({{people.columnIndex(u"FULLNAME"), true}});
    const auto current = [&] { return people.value(u"FULLNAME").toString(); };

    navigate(people, NavigationMove::Last);
    EXPECT_EQ(current(), QStringLiteral("A"));
    navigate(people, NavigationMove::First);
    EXPECT_EQ(current(), QStringLiteral("F"));

    // A changed record is posted into the pending changes, not saved.
    people.edit();
    // The edit is on F, where the previous move stopped. Moving away must end it and leave one
    // pending change.
    people.setValue(u"PHONE", Value("555"));
    navigate(people, NavigationMove::Last);
    EXPECT_FALSE(people.isEditing());
    EXPECT_EQ(people.changeCount(), 1);
    EXPECT_EQ(current(), QStringLiteral("A"));

    // With no rows there is nothing to move to, and the record number stays 0 in both directions.
    for (const NavigationMove move : {NavigationMove::First, NavigationMove::Last}) {
        navigate(services, move);
        EXPECT_EQ(services.recNo(), 0);
    }
}
