// What the engine does with the schema's constraints: links that refuse to
// lose their parent and follow its renaming, keys that stay unique, NOT NULL
// columns, row ids that are never given out twice, settings rows that must
// exist before they can be switched.

#include "schemadb.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// SQLite appends the column to its UNIQUE and NOT NULL messages, as in "UNIQUE constraint failed:
// LIST.VALUE", but says nothing more for a foreign key. A test can therefore compare kFkFailed for
// equality, while the other two only work as prefixes.
const QString kFkFailed = QStringLiteral("FOREIGN KEY constraint failed");
const QString kUniqueFailed = QStringLiteral("UNIQUE constraint failed");
const QString kNotNullFailed = QStringLiteral("NOT NULL constraint failed");

// Problems met while building are reported with EXPECT, because ASSERT cannot be used in a
// function that returns a value. The caller gets its database even then, and its own checks may
// fail as a consequence.
std::unique_ptr<SchemaDb> newDatabase() {
    auto db = std::make_unique<SchemaDb>();
    const QStringList failures = db->create();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    return db;
}

// A vehicle, a person, a site and a fuel type to refer to.
std::unique_ptr<SchemaDb> databaseWithVehicle() {
    // exec() gives back the error text, so "" means the statement succeeded. The names inserted
    // here are the ones the tests repeat in their SQL: CAR-1, Ann Lee, Depot and Diesel. Renaming
    // one breaks the cases that link to it or expect a clash with it.
    auto db = newDatabase();
    EXPECT_EQ(db->exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES (?, 1)", {"CAR-1"}), "");
    EXPECT_EQ(db->exec("INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES (?, 1)", {"Ann Lee"}), "");
    EXPECT_EQ(db->exec("INSERT INTO SITE (NAME, ACTIVE) VALUES (?, 1)", {"Depot"}), "");
    EXPECT_EQ(db->exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', ?, 1)", {"Diesel"}),
              "");
    return db;
}

// Each case stores one child row and then tries to delete its vehicle. The error text and the
// remaining row count are both checked, so a refusal that still removed the row would show.
TEST(SchemaBehaviour, VehicleDeletionIsRefusedWhileLinkedRowsExist) {
    const struct {
        const char* what;
        const char* insertChild; // ? = the vehicle's IDNAME
        bool refused;
    } cases[] = {
        {"a fill-up", "INSERT INTO FUEL (VEHICLEID, QUANTITY) VALUES (?, 40)", true},
        {"an expense", "INSERT INTO EXPENSE (VEHICLEID, TOTAL) VALUES (?, 12.5)", true},
        {"a tire mounted on it",
         "INSERT INTO TIRES (TIREID, PURDATE, VEHICLE) VALUES ('T1', '2024-01-02', ?)", true},
        // Bookings name the vehicle without a link.
        {"a fleet booking",
         "INSERT INTO FLEET (VEHICLEID, NAME, BOOKEDBY) VALUES (?, 'Fair', 'Ann Lee')", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case keeps the child row of one case from blocking the deletion
        // in the next.
        auto db = databaseWithVehicle();
        ASSERT_EQ(db->exec(c.insertChild, {"CAR-1"}), "");
        const QString error = db->exec("DELETE FROM VEHICLE WHERE IDNAME=?", {"CAR-1"});
        // A null QString equals an empty one in Qt, so QString() matches the "" of a successful
        // exec().
        EXPECT_EQ(error, c.refused ? kFkFailed : QString());
        EXPECT_EQ(db->value("SELECT COUNT(*) FROM VEHICLE").toInt(), c.refused ? 1 : 0);
    }
}

TEST(SchemaBehaviour, RenamingAVehicleRenamesItInEveryLinkedRow) {
    const struct {
        const char* table;
        const char* column;
        const char* insert; // ? = the vehicle's IDNAME
    } links[] = {
        {"FUEL", "VEHICLEID", "INSERT INTO FUEL (VEHICLEID) VALUES (?)"},
        {"EXPENSE", "VEHICLEID", "INSERT INTO EXPENSE (VEHICLEID) VALUES (?)"},
        {"SERVICE", "VEHICLEID", "INSERT INTO SERVICE (VEHICLEID) VALUES (?)"},
        {"ODOREADING", "VEHICLEID",
         "INSERT INTO ODOREADING (VEHICLEID, ODOMETER) VALUES (?, 1200)"},
        {"REMINDER", "VEHICLEID", "INSERT INTO REMINDER (VEHICLEID) VALUES (?)"},
        {"NOTE", "VEHICLEID", "INSERT INTO NOTE (VEHICLEID) VALUES (?)"},
        {"DOCUMENT", "VEHICLEID", "INSERT INTO DOCUMENT (VEHICLEID) VALUES (?)"},
        {"PENALTY", "VEHICLEID", "INSERT INTO PENALTY (VEHICLEID) VALUES (?)"},
        {"INSURANCE", "VEHICLEID",
         "INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE) VALUES (?, 'Ins', 'P-1')"},
        {"BREAKDOWN", "VEHICLEID", "INSERT INTO BREAKDOWN (VEHICLEID, NAME) VALUES (?, 'Flat')"},
        {"TRIPSTOP", "VEHICLEID", "INSERT INTO TRIPSTOP (VEHICLEID, LOCATION) VALUES (?, 'Port')"},
        {"WOITEMS", "VEHICLEID", "INSERT INTO WOITEMS (VEHICLEID) VALUES (?)"},
        {"PART", "VEHICLEID", "INSERT INTO PART (PARTNUMBER, VEHICLEID) VALUES ('P-1', ?)"},
        {"TIRECONFIG", "VEHICLEID", "INSERT INTO TIRECONFIG (VEHICLEID) VALUES (?)"},
        {"TIRES", "VEHICLE",
         "INSERT INTO TIRES (TIREID, PURDATE, VEHICLE) VALUES ('T1', '2024-01-02', ?)"},
        {"TIRETRACK", "VEHICLE", "INSERT INTO TIRETRACK (VEHICLE) VALUES (?)"},
    };
    // All links share one database, so the single UPDATE below has to cascade into every listed
    // table at once. Each table gets one row, which lets the check afterwards read a value without
    // a WHERE clause.
    auto db = databaseWithVehicle();
    for (const auto& l : links)
        ASSERT_EQ(db->exec(l.insert, {"CAR-1"}), "") << l.table;
    ASSERT_EQ(
        db->exec("INSERT INTO FLEET (VEHICLEID, NAME, BOOKEDBY) VALUES (?, 'Fair', 'Ann Lee')",
                 {"CAR-1"}),
        "");

    ASSERT_EQ(db->exec("UPDATE VEHICLE SET IDNAME=? WHERE IDNAME=?", {"VAN-7", "CAR-1"}), "");

    for (const auto& l : links) {
        const QString column = QString("%1.%2").arg(l.table, l.column);
        // Table and column names cannot be bound as parameters, so they are put into the text, in
        // double quotes.
        EXPECT_EQ(db->value(QString("SELECT \"%1\" FROM \"%2\"").arg(l.column, l.table)).toString(),
                  "VAN-7")
            << column.toStdString();
    }
    // FLEET.VEHICLEID is plain text without a link, so no cascade reaches it and the booking still
    // says CAR-1 after the vehicle has become VAN-7.
    EXPECT_EQ(db->value("SELECT VEHICLEID FROM FLEET").toString(), "CAR-1")
        << "a booking keeps the name it had";
}

// Where a case has two statements, the first prepares the ground and the second is the one to be
// refused. Cases with a single statement clash with the rows of databaseWithVehicle(): Diesel is
// already stored there with type '4', so storing it with type '17' shows that VALUE is unique
// across types.
TEST(SchemaBehaviour, EngineRefusesRowsBreakingAConstraint) {
    const struct {
        const char* what;
        const char* sql;
        QString error;
    } cases[] = {
        {"a fuel brand with the text of a fuel type",
         "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'Diesel', 1)", kUniqueFailed},
        {"a second wheel configuration of one vehicle",
         "INSERT INTO TIRECONFIG (VEHICLEID) VALUES ('CAR-1'); INSERT INTO TIRECONFIG (VEHICLEID) "
         "VALUES ('CAR-1')",
         kUniqueFailed},
        {"a second tire with the same code",
         "INSERT INTO TIRES (TIREID, PURDATE) VALUES ('T1', '2024-01-02'); "
         "INSERT INTO TIRES (TIREID, PURDATE) VALUES ('T1', '2024-02-03')",
         kUniqueFailed},
        {"a second person with the same name", "INSERT INTO PEOPLE (FULLNAME) VALUES ('Ann Lee')",
         kUniqueFailed},
        {"a tire without a purchase date", "INSERT INTO TIRES (TIREID) VALUES ('T2')",
         kNotNullFailed},
        {"a breakdown without a name", "INSERT INTO BREAKDOWN (VEHICLEID) VALUES ('CAR-1')",
         kNotNullFailed},
        {"a consumption without a value",
         "INSERT INTO CONSUMPTIONS (TYPE, DATE) VALUES ('Diesel', '2024-01-02')", kNotNullFailed},
        {"a booking without the person who booked",
         "INSERT INTO FLEET (VEHICLEID, NAME) VALUES ('CAR-1', 'Fair')", kNotNullFailed},
        {"deleting a list value in use",
         "UPDATE VEHICLE SET FUELTYPE1='Diesel'; DELETE FROM LIST WHERE VALUE='Diesel'", kFkFailed},
        {"deleting a site in use",
         "UPDATE VEHICLE SET SITE='Depot'; DELETE FROM SITE WHERE NAME='Depot'", kFkFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto db = databaseWithVehicle();
        const QString error = db->exec(c.sql);
        // Only the start is compared, because the engine's message goes on to name the column. The
        // column itself is not checked, so a case must break no other constraint of the same kind.
        EXPECT_TRUE(error.startsWith(c.error)) << "got: \"" << error.toStdString() << '"';
    }
}

// A foreign key is not checked when the child column is NULL, but empty text is a value like any
// other and needs a parent row with that text. Code that stores "nothing chosen" has to bind NULL.
TEST(SchemaBehaviour, EmptyLookupMustBeNullNotEmptyText) {
    const struct {
        const char* table;
        const char* column;
    } links[] = {
        {"FUEL", "VEHICLEID"},      {"FUEL", "DRIVER"},      {"FUEL", "BRAND"},
        {"FUEL", "DEALER"},         {"FUEL", "CREATEDBY"},   {"VEHICLE", "SITE"},
        {"PARTKITITEM", "PARTKIT"}, {"TIRETRACK", "TIREID"}, {"FLEET", "APPROVEDBY"},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(QString("%1.%2").arg(l.table, l.column).toStdString());
        auto db = databaseWithVehicle();
        // A booking cannot be stored without its NOT NULL columns.
        const bool fleet = QString(l.table) == "FLEET";
        // For FUEL.DRIVER this gives INSERT INTO "FUEL" ("DRIVER") VALUES (?). For FLEET the extra
        // columns and their values follow, so that the link on APPROVEDBY is the only thing left
        // that can fail.
        const QString insert =
            QString("INSERT INTO \"%1\" (\"%2\"%3) VALUES (?%4)")
                .arg(l.table, l.column, fleet ? ", VEHICLEID, NAME, BOOKEDBY" : "",
                     fleet ? ", 'CAR-1', 'Fair', 'Ann Lee'" : "");
        // QString("") is empty but not null, so it stands for empty text. The refused insert
        // leaves no row behind, and the same statement can run again with NULL.
        EXPECT_EQ(db->exec(insert, {QString("")}), kFkFailed);
        EXPECT_EQ(db->exec(insert, {QVariant()}), "");
    }
}

TEST(SchemaBehaviour, RowIdsAreNeverGivenOutAgain) {
    const struct {
        const char* table;
        const char* insert; // ? = a value unique to each row
    } cases[] = {
        {"SITE", "INSERT INTO SITE (NAME) VALUES (?)"},
        {"FUEL", "INSERT INTO FUEL (REFERENCE) VALUES (?)"},
        {"LIST", "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', ?, 1)"},
    };
    // Ids are compared with each other and not with fixed numbers, since LIST already holds seed
    // rows in a new database.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto db = newDatabase();
        QList<qlonglong> ids;
        for (const char* v : {"a", "b", "c"}) {
            ASSERT_EQ(db->exec(c.insert, {QString(v)}), "");
            ids << db->value("SELECT last_insert_rowid()").toLongLong();
        }
        EXPECT_EQ(ids[1], ids[0] + 1);
        EXPECT_EQ(ids[2], ids[1] + 1);
        // The row with the highest id has to be the one deleted. Without AUTOINCREMENT SQLite
        // takes the largest id present plus one, which would hand out ids[2] a second time;
        // deleting a row in the middle would not show the difference.
        ASSERT_EQ(db->exec(QString("DELETE FROM \"%1\" WHERE ID=?").arg(c.table), {ids[2]}), "");
        ASSERT_EQ(db->exec(c.insert, {QString("d")}), "");
        EXPECT_EQ(db->value("SELECT last_insert_rowid()").toLongLong(), ids[2] + 1);
    }
    // In an empty table the first rows are 1, 2, 3 and the next one 4.
    auto db = newDatabase();
    for (const char* v : {"a", "b", "c"})
        ASSERT_EQ(db->exec("INSERT INTO SITE (NAME) VALUES (?)", {QString(v)}), "");
    ASSERT_EQ(db->exec("DELETE FROM SITE WHERE ID=3"), "");
    ASSERT_EQ(db->exec("INSERT INTO SITE (NAME) VALUES ('d')"), "");
    EXPECT_EQ(db->value("SELECT ID FROM SITE WHERE NAME='d'").toInt(), 4);
}

TEST(SchemaBehaviour, SwitchingAMissingSettingChangesNothing) {
    auto db = newDatabase();
    // Removing one seeded parameter gives the loop a missing row to switch beside one that exists.
    ASSERT_EQ(db->exec("DELETE FROM SETTINGS WHERE PARAMETER=?", {"AUTOSTART"}), "");

    for (const char* parameter : {"AUTOSTART", "CLOSEDFROZEN"}) {
        SCOPED_TRACE(parameter);
        const bool present = QString(parameter) != "AUTOSTART";
        // An UPDATE that matches no row is not an error, so exec() gives "" for both parameters.
        // Only changes() tells whether a setting was switched.
        ASSERT_EQ(db->exec("UPDATE SETTINGS SET VALUE='1' WHERE PARAMETER=?", {QString(parameter)}),
                  "");
        EXPECT_EQ(db->changes(), present ? 1 : 0);
        EXPECT_EQ(
            db->rows("SELECT VALUE FROM SETTINGS WHERE PARAMETER=?", {QString(parameter)}).size(),
            present ? 1 : 0);
    }
    // Nine seeded rows less the deleted AUTOSTART leave eight, so neither UPDATE added a row.
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM SETTINGS").toInt(), 8);
}

} // namespace
