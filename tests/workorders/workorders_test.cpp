/*
 * Runs the work-order functions directly against a test database, with no page in between, and
 * reads the resulting rows back with SQL. A task is first copied into an item of an order, sending
 * then makes a service from each unsent item and puts the order in use, and a later update carries
 * the closed state of those services back to the items. A service is tied to its item by MID 17
 * and the item's ID in SID. Orders are addressed by numeric ID when adding and sending, but by
 * their text code when updating or asking about items.
 */
#include "workorders/workorders.h"

#include "data/value.h"
#include "support/databasetest.h"

#include <gtest/gtest.h>

namespace {

using namespace workorders;

// Handed to the functions as the current time. It lies months after the dates of order 4, so a row
// that took its date from here instead of from the order would be noticed.
const QDateTime kNow(QDate(2026, 6, 15), QTime(9, 0, 0));

// VAN-1 and the order 4 "WO_000004" (dated 2026-03-04 at 42 000, Ann Lee at
// Quick Garage, due 2026-03-20) for VAN-1; the task 7 "Oil change"
// (subject empty, 120 of labor) and the task 8 "Brakes".
class WorkOrders : public DatabaseTest {
protected:
    // CAR-2 is there to be passed as the current vehicle, so that tests can tell it from the
    // order's own VAN-1.
    WorkOrders() {
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1);"
            "INSERT INTO PEOPLE (FULLNAME, ACTIVE, TECHNICIAN) VALUES ('Ann Lee', 1, 1);"
            "INSERT INTO PARTNER (NAME, ACTIVE, GARAGE) VALUES ('Quick Garage', 1, 1);"
            "INSERT INTO WORKORDER (ID, WOID, NAME, VEHICLEID, DATE, ODOMETER, TECHNICIAN, "
            "GARAGE, DUEDATE) VALUES (4, 'WO_000004', 'Spring check', 'VAN-1', '2026-03-04', "
            "42000, 'Ann Lee', 'Quick Garage', '2026-03-20');"
            "INSERT INTO SERVICEITEM (ID, CODE, NAME, SUBJECT, TOTALLABPRICE, ACTIVE) VALUES "
            "(7, 'SI_000007', 'Oil change', '', 120, 1), (8, 'SI_000008', 'Brakes', 'Front', "
            "80.5, 1);"));
    }

    // Adds a task to order 4 and gives the ID of the new item. A fatal ASSERT cannot be used in a
    // function that returns a value, so a refusal is recorded as a failure and the test goes on
    // with ID 0.
    std::int64_t add(std::int64_t task) {
        const std::optional<std::int64_t> item =
            addTask(db, 4, task, QStringLiteral("admin"), kNow);
        EXPECT_TRUE(item.has_value());
        return item.value_or(0);
    }
};

TEST_F(WorkOrders, ATaskBecomesAnItemCopiedFromTheOrderAndTheTask) {
    const std::int64_t item = add(7);
    // In SQL, joining NULL with || makes the whole text NULL, so columns that may be NULL go
    // through COALESCE. Task 7 has an empty subject, which must arrive as NULL and reads "<null>".
    // SID holds the order's numeric ID 4, next to its code in WOID.
    EXPECT_EQ(
        one(QStringLiteral(
                "SELECT WOID || '|' || WONAME || '|' || SID || '|' || VEHICLEID || '|' || "
                "SICODE || '|' || SINAME || '|' || COALESCE(SISUBJECT, '<null>') || '|' || "
                "CAST(LABORCOST AS INTEGER) || '|' || TECHNICIAN || '|' || GARAGE || '|' || "
                "DUEDATE || '|' || COALESCE(SENT, 0) || '|' || CREATEDBY || '|' || MODIFIEDBY "
                "FROM WOITEMS WHERE ID=") +
            QString::number(item)),
        QStringLiteral("WO_000004|Spring check|4|VAN-1|SI_000007|Oil change|<null>|120|"
                       "Ann Lee|Quick Garage|2026-03-20|0|admin|admin"));
    // The same task may be added again.
    add(7);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM WOITEMS WHERE SICODE='SI_000007'")),
              QStringLiteral("2"));
}

// An order without vehicle, technician or garage gives items with NULL
// there, never empty texts.
TEST_F(WorkOrders, EmptyTextsOfTheOrderBecomeNullInTheItem) {
    // The order is changed before the item is added, because adding copies its values at that
    // moment. The three NULLs read as "---", followed by the subject "Front" of task 8.
    exec("UPDATE WORKORDER SET VEHICLEID=NULL, TECHNICIAN=NULL, GARAGE=NULL WHERE ID=4");
    const std::int64_t item = add(8);
    EXPECT_EQ(one(QStringLiteral("SELECT COALESCE(VEHICLEID, '-') || COALESCE(TECHNICIAN, '-') "
                                 "|| COALESCE(GARAGE, '-') || SISUBJECT FROM WOITEMS WHERE ID=") +
                  QString::number(item)),
              QStringLiteral("---Front"));
}

// One flag set, CLOSED or INUSE, is enough to refuse, and NULL counts as not set. All three
// functions must agree on each state.
TEST_F(WorkOrders, AClosedOrAnInUseOrderTakesNoItemsAndIsNotSent) {
    const struct {
        const char* state;
        bool refuses;
    } cases[] = {
        {"CLOSED=0, INUSE=0", false},
        {"CLOSED=NULL, INUSE=NULL", false},
        {"CLOSED=1, INUSE=0", true},
        {"CLOSED=0, INUSE=1", true},
    };
    for (const auto& c : cases) {
        // Starts each case afresh: an accepted case leaves an item, a service and INUSE=1 behind,
        // which would distort the next one.
        db.exec(QStringLiteral("DELETE FROM WOITEMS; DELETE FROM SERVICE; UPDATE WORKORDER SET ") +
                QString::fromLatin1(c.state) + QStringLiteral(" WHERE ID=4"));
        ASSERT_TRUE(orderState(db, 4).has_value());
        EXPECT_EQ(orderState(db, 4)->refusesItems(), c.refuses) << c.state;
        // Must come before the send, which puts the order in use and would make this call refuse.
        // It also supplies the single item that becomes the single service counted below.
        EXPECT_EQ(addTask(db, 4, 7, QStringLiteral("admin"), kNow).has_value(), !c.refuses)
            << c.state;
        EXPECT_EQ(sendToService(db, 4, QStringLiteral("VAN-1"), QStringLiteral("admin"), kNow)
                      .has_value(),
                  !c.refuses)
            << c.state;
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE")),
                  c.refuses ? QStringLiteral("0") : QStringLiteral("1"))
            << c.state;
    }
    EXPECT_FALSE(orderState(db, 99).has_value());
    EXPECT_FALSE(addTask(db, 99, 7, QStringLiteral("admin"), kNow).has_value());
    // The last case left INUSE=1. Clearing the flags makes sure that the next refusal comes from
    // the unknown task 99 and not from the state of the order.
    db.exec(QStringLiteral("UPDATE WORKORDER SET CLOSED=0, INUSE=0"));
    EXPECT_FALSE(addTask(db, 4, 99, QStringLiteral("admin"), kNow).has_value());
}

TEST_F(WorkOrders, SendingMakesAServicePerUnsentItemAndBlocksTheOrder) {
    const std::int64_t oil = add(7);
    const std::int64_t brakes = add(8);
    // An item sent before stays as it is.
    const std::int64_t sentBefore = add(8);
    // The highest ID is that of the item just added, so this has to run before the foreign item is
    // inserted.
    exec("UPDATE WOITEMS SET SENT=1 WHERE ID=(SELECT MAX(ID) FROM WOITEMS)");
    // An item of another order with the same vehicle is not this order's.
    exec("INSERT INTO WOITEMS (WOID, SICODE, SINAME) VALUES ('WO_OTHER', 'X', 'Other')");

    // Of the three items of order 4 one is already sent, so two services are made. CAR-2 is only
    // the fallback vehicle; the items carry VAN-1 and keep it.
    EXPECT_EQ(sendToService(db, 4, QStringLiteral("CAR-2"), QStringLiteral("admin"), kNow),
              std::optional<int>(2));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE")), QStringLiteral("2"));
    // The service is found by its item's ID in SID. Its date is the order's 2026-03-04, not the
    // day of kNow, and WOSID = SID gives 1 because both hold the item's ID.
    EXPECT_EQ(one(QStringLiteral(
                      "SELECT DATE || '|' || VEHICLEID || '|' || TYPE || '|' || "
                      "CAST(ODOMETER AS INTEGER) || '|' || NAME || '|' || SINAME || '|' || SICODE "
                      "|| '|' || WOID || '|' || WONAME || '|' || (WOSID = SID) || '|' || "
                      "TECHNICIAN || '|' || GARAGE || '|' || CAST(LABORCOST AS INTEGER) || '|' || "
                      "DUEDATE || '|' || MID || '|' || CREATEDBY || '|' || MODIFIEDBY "
                      "FROM SERVICE WHERE SID=") +
                  QString::number(oil)),
              QStringLiteral("2026-03-04|VAN-1|1|42000|Oil change|Oil change|SI_000007|"
                             "WO_000004|Spring check|1|Ann Lee|Quick Garage|120|2026-03-20|17|"
                             "admin|admin"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE WHERE MID=17 AND SID=") +
                  QString::number(brakes)),
              QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE WHERE SID=") +
                  QString::number(sentBefore)),
              QStringLiteral("0"));
    // Read in ID order: oil and brakes have just been sent, the third was sent before, and the
    // item of the other order stays unsent, which gives "1110".
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(SENT, 0), '') FROM (SELECT SENT "
                                 "FROM WOITEMS ORDER BY ID)")),
              QStringLiteral("1110"));
    EXPECT_EQ(one(QStringLiteral("SELECT INUSE FROM WORKORDER WHERE ID=4")), QStringLiteral("1"));
    // A second run is refused.
    EXPECT_FALSE(sendToService(db, 4, QStringLiteral("CAR-2"), QStringLiteral("admin"), kNow));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE")), QStringLiteral("2"));
}

// An item without a vehicle becomes a service of the current vehicle; an
// order without items is still blocked.
TEST_F(WorkOrders, AnItemWithoutVehicleGoesToTheCurrentOne) {
    const std::int64_t item = add(7);
    // Covers both kinds of missing value: a NULL vehicle is replaced by the current one, while
    // empty technician and garage texts reach the service as NULL, hence "CAR-2--".
    exec("UPDATE WOITEMS SET VEHICLEID=NULL, TECHNICIAN='', GARAGE=''");
    EXPECT_EQ(sendToService(db, 4, QStringLiteral("CAR-2"), QStringLiteral("admin"), kNow),
              std::optional<int>(1));
    EXPECT_EQ(one(QStringLiteral("SELECT VEHICLEID || COALESCE(TECHNICIAN, '-') || "
                                 "COALESCE(GARAGE, '-') FROM SERVICE WHERE SID=") +
                  QString::number(item)),
              QStringLiteral("CAR-2--"));

    exec("INSERT INTO WORKORDER (ID, WOID, NAME) VALUES (5, 'WO_EMPTY', 'Nothing')");
    // The result is 0 and not empty: the send went through without items, and the order is in use
    // from then on.
    EXPECT_EQ(sendToService(db, 5, QStringLiteral("CAR-2"), QStringLiteral("admin"), kNow),
              std::optional<int>(0));
    EXPECT_EQ(one(QStringLiteral("SELECT INUSE FROM WORKORDER WHERE ID=5")), QStringLiteral("1"));
}

// A service that cannot be written leaves nothing behind: no service, no
// item marked sent, the order not in use.
TEST_F(WorkOrders, ASendThatFailsWritesNothing) {
    add(7);
    add(8);
    // Only the brakes service is refused; the oil service would be accepted. A send that wrote
    // item by item without a common transaction could therefore leave the oil service behind.
    exec("CREATE TRIGGER NOBRAKES BEFORE INSERT ON SERVICE WHEN NEW.SINAME='Brakes' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // A database error comes out as an exception, unlike the empty result that a closed or in-use
    // order gives.
    EXPECT_ANY_THROW(sendToService(db, 4, QStringLiteral("VAN-1"), QStringLiteral("admin"), kNow));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM WOITEMS WHERE SENT=1")),
              QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("SELECT COALESCE(INUSE, 0) FROM WORKORDER WHERE ID=4")),
              QStringLiteral("0"));
}

// Each item takes the closed state of the service made from it, found by
// its origin, whatever the service's code, vehicle or work-order code say.
TEST_F(WorkOrders, UpdateCopiesTheClosedStateOfTheServiceMadeFromEachItem) {
    // The last two items come from the same task and share its code, so a match by code could not
    // tell them apart; only the item's ID can.
    const std::int64_t oil = add(7);
    const std::int64_t brakes = add(8);
    const std::int64_t noService = add(8);
    sendToService(db, 4, QStringLiteral("VAN-1"), QStringLiteral("admin"), kNow);
    // Takes away the service of the third item only. The name alone would also match the service
    // of the second.
    exec("DELETE FROM SERVICE WHERE SINAME='Brakes' AND SID=(SELECT MAX(ID) FROM WOITEMS)");
    const QString o = QString::number(oil), b = QString::number(brakes);
    // The oil service is closed and moved to another vehicle and code.
    db.exec(QStringLiteral("UPDATE SERVICE SET CLOSED=1, VEHICLEID='CAR-2', SICODE='X', "
                           "WOID='Y' WHERE SID=") +
            o);
    // A service of the same code and work order made otherwise does not count.
    exec("INSERT INTO SERVICE (VEHICLEID, SICODE, WOID, CLOSED, MID, SID) VALUES "
         "('VAN-1', 'SI_000008', 'WO_000004', 1, 14, 8)");
    // Two services from the brakes item: the latest decides.
    db.exec(QStringLiteral("UPDATE SERVICE SET CLOSED=1 WHERE SID=") + b);
    // MID 17 with the item's ID marks this as a service made from the brakes item. It is newer
    // than the closed one, and it is open.
    db.exec(QStringLiteral("INSERT INTO SERVICE (VEHICLEID, CLOSED, MID, SID) VALUES "
                           "('VAN-1', 0, 17, ") +
            b + QStringLiteral(")"));
    // The third item, closed by hand, has lost its service: it stays so.
    db.exec(QStringLiteral("UPDATE WOITEMS SET CLOSED=1 WHERE ID=") + QString::number(noService));

    // The result counts changed items. Only oil goes from open to closed; brakes, whose CLOSED is
    // still NULL, already counts as open, so it is neither written nor counted. In ID order that
    // reads "1-1", the last 1 being the item closed by hand.
    EXPECT_EQ(updateFromServices(db, QStringLiteral("WO_000004")), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(CLOSED, '-'), '') FROM (SELECT "
                                 "CLOSED FROM WOITEMS ORDER BY ID)")),
              QStringLiteral("1-1"));
    // Reopening the service reopens the item.
    db.exec(QStringLiteral("UPDATE SERVICE SET CLOSED=0 WHERE SID=") + o);
    EXPECT_EQ(updateFromServices(db, QStringLiteral("WO_000004")), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT CLOSED FROM WOITEMS WHERE ID=") + o), QStringLiteral("0"));
    // Another order's code touches none of these items.
    EXPECT_EQ(updateFromServices(db, QStringLiteral("WO_OTHER")), 0);
}

// One open item makes the order open, so "1,NULL" is open and "1,1" is not. An order with no items
// has none open. A plain SQL comparison with NULL is never true, so the unset case needs its own
// handling.
TEST_F(WorkOrders, AnItemWhoseClosedIsNotSetCountsAsOpen) {
    const struct {
        const char* items; // CLOSED of each item
        bool open;
    } cases[] = {
        {"", false}, {"1", false}, {"0", true}, {"NULL", true}, {"1,NULL", true}, {"1,1", false},
    };
    for (const auto& c : cases) {
        exec("DELETE FROM WOITEMS");
        // Skipping empty parts makes the text "" insert no item at all; otherwise it would yield
        // one empty value and a malformed INSERT.
        for (const QString& closed :
             QString::fromLatin1(c.items).split(QLatin1Char(','), Qt::SkipEmptyParts))
            db.exec(QStringLiteral("INSERT INTO WOITEMS (WOID, CLOSED) VALUES ('WO_000004', ") +
                    closed + QStringLiteral(")"));
        EXPECT_EQ(hasOpenItems(db, QStringLiteral("WO_000004")), c.open) << c.items;
        EXPECT_EQ(hasItems(db, QStringLiteral("WO_000004")), *c.items != '\0') << c.items;
    }
    // A code with an apostrophe is a code like any other.
    exec("INSERT INTO WOITEMS (WOID, CLOSED) VALUES ('O''Brien', NULL)");
    // SQL writes the apostrophe doubled, so the stored code is O'Brien. The shorter "O'" must find
    // nothing, since codes are compared whole.
    EXPECT_TRUE(hasOpenItems(db, QStringLiteral("O'Brien")));
    EXPECT_FALSE(hasItems(db, QStringLiteral("O'")));
}

TEST_F(WorkOrders, DeletingAnItemLeavesTheServiceMadeFromIt) {
    const std::int64_t item = add(7);
    sendToService(db, 4, QStringLiteral("VAN-1"), QStringLiteral("admin"), kNow);
    // The order is in use after the send, yet the item goes: deleteItem does not test the order's
    // state itself, so a caller that wants closed or used orders protected has to check first.
    deleteItem(db, item);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM WOITEMS")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE WHERE MID=17")),
              QStringLiteral("1"));
}

TEST_F(WorkOrders, AWorkOrderFromANoteNamesTheNote) {
    // Joining the pairs into one text checks their number and order along with their values.
    // MID=16 and SID=12 name the note as the origin, in the way MID 17 names an item, and the date
    // is the one passed in.
    QStringList values;
    for (const auto& [field, value] : noteValues({12, QStringLiteral("Brake noise")},
                                                 QStringLiteral("Note"), QDate(2026, 6, 15)))
        values << field + QLatin1Char('=') + value.toString();
    EXPECT_EQ(values.join(u"|"),
              QStringLiteral("MID=16|SID=12|DATE=2026-06-15|NOTE=Note 12|NAME=Brake noise"));
}

} // namespace
