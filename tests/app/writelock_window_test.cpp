// Another workstation keeps writing to the same file while the user logs in,
// picks vehicles, saves fill-ups and opens the Reminder page: none of these
// holds the write lock long enough to make it give up. Its busy timeout is
// 100 ms, a fifth of the program's own.
#include "core/exceptions.h"
#include "support/windowtest.h"

#include <QTableView>

#include <atomic>
#include <thread>

namespace {

class WriteLockWindowTest : public WindowTest {
protected:
    WriteLockWindowTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), "
             "('17', 'Shell', 1), ('20', 'V-Power', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTYPE1) VALUES ('VAN-1', 1, 'Diesel'), "
             "('CAR-2', 1, 'Diesel');"
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, COST, FUELTYPE, BRAND, "
             "PRODUCT) VALUES ('VAN-1', '2026-01-05', 500, 20, 30, 'Diesel', 'Shell', 'V-Power'), "
             "('CAR-2', '2026-01-06', 800, 25, 37.5, 'Diesel', 'Shell', 'V-Power');"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 500, '2026-01-05', 'Fuel'), ('CAR-2', 800, '2026-01-06', 'Fuel');"
             "INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE) VALUES "
             "('VAN-1', 'Oil', 0, 5000, 1), ('CAR-2', 'Oil', 0, 5000, 1);"
             "CREATE TABLE WORKSTATION (N INTEGER)");
    }

    // The other workstation: a write of its own, one after the other, until
    // stopped.
    void startWriting() {
        writer = std::thread([this] {
            Connection other;
            other.open(databaseFile());
            other.exec(QStringLiteral("pragma busy_timeout=100;"));
            while (!stop) {
                try {
                    other.exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO WORKSTATION VALUES "
                                              "(1); COMMIT;"));
                    ++written;
                } catch (const ESQLDatabaseError&) {
                    ++refused;
                    other.exec(QStringLiteral("ROLLBACK"));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void stopWriting() {
        stop = true;
        if (writer.joinable())
            writer.join();
    }
    ~WriteLockWindowTest() override { stopWriting(); }

    std::thread writer;
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::atomic<int> refused{0};
};

TEST_F(WriteLockWindowTest, AnotherWorkstationWritesWhileTheUserPicksAndSaves) {
    start(QSize(1280, 768));
    startWriting();
    login();
    for (int round = 0; round < 3; ++round) {
        for (int row : {1, 0})
            clickRow("DBGrid8", row);
        clickRibbon("mbtn31");
        typeFillUp(QString::number(1000 + 100 * round), QStringLiteral("30"), QStringLiteral("45"));
        click("btnSaveFuel");
        click("btnHome2");
        clickRibbon("mbtn20");
        click("btnHome29");
    }
    const int before = written;
    // Still writing after the last click.
    while (written == before && refused == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stopWriting();
    EXPECT_EQ(refused, 0);
    EXPECT_GT(written, 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM FUEL WHERE ODOMETER >= 1000"), QStringLiteral("3"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
