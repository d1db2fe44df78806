// The online data page and the online vehicle database as the user meets
// them: logged in, in the real main window, against loopback servers.
#include "app/workarea.h"
#include "base/settingskeys.h"
#include "core/passwordhash.h"
#include "online/onlinedatapage.h"
#include "online/onlinedbwindow.h"
#include "support/standin.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// Drives the real main window through an online account download, the take-over of its rows into
// local records, and the exchange of a shared vehicle database. Database rows and settings are
// prepared first, then start() and login() run, and the clicks follow. Dialogs are queued with
// expectMessage or expectModal before the click that raises them, and pending() at zero afterwards
// shows that the queued ones came. The derived fixture adds an FTP server with a copy of the
// shared database in a temporary folder, and its tests read that copy from disk to see what
// reached the server.
class OnlineWindowTest : public WindowTest {
protected:
    OnlineWindowTest() {
        // The three LIST values are the ones the tests meet later: Diesel is the fuel of VAN-1 and
        // of the saved fill-up, while Shell and V-Power are picked by hand as brand and product.
        // The odometer reading of 1000 in January 2024 lies below and before the downloaded
        // fill-up of 12345.6 in March, so that row continues the vehicle's history.
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), "
             "('17', 'Shell', 1), ('20', 'V-Power', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, YEAR, MAKER, MODEL, ENGINE, TRANSMISSION, "
             "FUELTYPE1, HP, KW) VALUES ('VAN-1', 1, '2019', 'Ford', 'Transit', '2.0', "
             "'Manual', 'Diesel', '130', '96');"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2024-01-01', 'Fuel')");
    }
    // Opens the Online Data page through the ribbon, fills in the account and presses login. A
    // test that expects a dialog from the download must queue it before this call, as the click is
    // made in here.
    void downloadAs(const QString& user, const QString& password) {
        clickRibbon("mbtn74");
        // A failed ASSERT leaves just this helper, not the calling test: the failure is recorded,
        // nothing is typed, and the test goes on with its next line.
        ASSERT_EQ(page(), QStringLiteral("tab41"));
        type("edOnlineUsername", user);
        type("edOnlinePassword", password);
        click("btnOnlineLogin");
    }

    // As a member with an initializer, the server is started before the constructor's body runs,
    // and a new one comes with each test. Its root is the fixtures folder in the source tree, so a
    // test that needs other answers starts a server of its own on a temporary folder.
    StandIn web{
        QStringLiteral("tests/servers/httpstandin.py"),
        {QStringLiteral("--root"), StandIn::sourcePath(QStringLiteral("tests/fixtures/online"))}};
};

TEST_F(OnlineWindowTest, FuelRowTakenOverIntoANewFillUp) {
    ASSERT_TRUE(web.running());
    // The address goes into the settings ahead of start(), so the window has it from the
    // beginning. StandIn supplies it, so no port is written down in the test.
    ini().set(keys::MakerServer, web.url(QStringLiteral("/")));
    start(QSize(1280, 768));
    login();
    downloadAs(QStringLiteral("anna"), QStringLiteral("secret"));
    EXPECT_EQ(rowsDrawn("csvgrid"), 4);
    // The note holds both a comma and an accented letter, so this one cell shows that the field
    // was not split at the comma and that its text was decoded properly.
    EXPECT_EQ(cell("csvgrid", 0, 9), QStringLiteral("Café, north"));
    EXPECT_EQ(cell("csvgrid", 2, 11), QStringLiteral("Parking"));
    // A successful download stores the account that was typed. The tests with a refused or
    // unreadable answer check the opposite, that the stored account stays as it was.
    EXPECT_EQ(ini().get(keys::OnlineUN), QStringLiteral("anna"));
    EXPECT_EQ(ini().get(keys::OnlinePW), QStringLiteral("secret"));
    // Without a selected row there is nothing to take over. Once a row is clicked, its kind
    // decides which of the three buttons opens: row 0 is a fill-up, so Fuel is enabled and the
    // other two stay disabled.
    EXPECT_FALSE(enabled("btnOnlineFuel"));

    clickRow("csvgrid", 0);
    EXPECT_TRUE(enabled("btnOnlineFuel"));
    EXPECT_FALSE(enabled("btnOnlineMaintenance"));
    EXPECT_FALSE(enabled("btnOnlineExpense"));
    click("btnOnlineFuel");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    // The online row has no brand and product: the user completes them.
    pick("dbfuelbrand", QStringLiteral("Shell"));
    // The product is picked after the brand, in the order in which the user completes the record.
    pick("dbfuelproduct", QStringLiteral("V-Power"));
    // No server for the online vehicle database: the save asks nothing.
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    // The columns are joined into one string so that a single comparison covers them all. In SQL a
    // NULL operand makes the whole || chain NULL, so the match also proves that none of these
    // columns was left empty. Brand and product are not part of it.
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '|' || MID || '|' || SID || '|' || DATE "
                                   "|| '|' || ODOMETER || '|' || QUANTITY || '|' || COST || '|' "
                                   "|| FULL || '|' || FUELTYPE || '|' || NOTE FROM FUEL")),
              QStringLiteral("VAN-1|37|17|2024-03-05|12345.6|40.25|60.5|1|Diesel|Café, north"));

    // The check marks the taken row; a second take-over is refused.
    clickRibbon("mbtn74");
    // The check compares the downloaded rows with the local records. Row 0 was saved above and
    // turns to 1, while rows 1 and 3 have no local counterpart and stay 0.
    click("btnOnlineCheck");
    EXPECT_EQ(cell("csvgrid", 0, 12), QStringLiteral("1"));
    EXPECT_EQ(cell("csvgrid", 1, 12), QStringLiteral("0"));
    EXPECT_EQ(cell("csvgrid", 3, 12), QStringLiteral("0"));
    // Each flag is drawn as its mark picture, 2 right and 6 down from the
    // cell's corner.
    auto* grid = named<QTableWidget>("csvgrid");
    // Reads one pixel of the mark as it is really painted. The scroll has to come first, because
    // visualItemRect gives the place in the viewport at that moment and column 12 may lie outside
    // the visible part. The picture starts at (2, 6) in the cell and its pixel (6, 2) is sampled,
    // which makes (8, 8) from the cell's corner.
    const auto drawnMark = [grid](int row) {
        grid->scrollToItem(grid->item(row, 12));
        const QRect cell = grid->visualItemRect(grid->item(row, 12));
        return grid->viewport()->grab().toImage().pixelColor(cell.left() + 2 + 6,
                                                             cell.top() + 6 + 2);
    };
    // The same pixel is taken straight from each source picture, so the test needs no fixed colour
    // and still holds when the pictures are redrawn.
    const QColor taken = onlineFlagPicture(true).toImage().pixelColor(6, 2);
    const QColor notTaken = onlineFlagPicture(false).toImage().pixelColor(6, 2);
    // If both pictures had the same colour at this pixel, the two comparisons below would pass
    // whichever mark was drawn.
    ASSERT_NE(taken, notTaken);
    EXPECT_EQ(drawnMark(0), taken);
    EXPECT_EQ(drawnMark(1), notTaken);
    clickRow("csvgrid", 0);
    // Queued ahead of the click, since the message comes up while the click is being handled.
    // Afterwards the page must still be tab41 and FUEL must still hold its one row.
    dialogs.expectMessage(QStringLiteral("Online Data Module"),
                          QStringLiteral("This record has already been added!"));
    click("btnOnlineFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(page(), QStringLiteral("tab41"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FUEL")), QStringLiteral("1"));
}

TEST_F(OnlineWindowTest, ExpenseOfAnotherVehicleAsksFirst) {
    ASSERT_TRUE(web.running());
    ini().set(keys::MakerServer, web.url(QStringLiteral("/")));
    start(QSize(1280, 768));
    login();
    downloadAs(QStringLiteral("anna"), QStringLiteral("secret"));
    // Row 2 is the parking expense. It belongs to another vehicle than the active one, so the
    // take-over has to ask before it goes on.
    clickRow("csvgrid", 2);
    EXPECT_FALSE(enabled("btnOnlineFuel"));
    EXPECT_TRUE(enabled("btnOnlineExpense"));
    dialogs.expectMessage(QStringLiteral("Online Data Module"),
                          QStringLiteral("Vehicle is different! Are you suro to add this record "
                                         "to the active vehicle?"),
                          Dialogs::No);
    // The answer No leaves the user on the download page. The same click is then repeated with
    // Yes, which shows that the first refusal did not use up the row.
    click("btnOnlineExpense");
    EXPECT_EQ(page(), QStringLiteral("tab41"));
    dialogs.expectMessage(QStringLiteral("Online Data Module"), {}, Dialogs::Yes);
    click("btnOnlineExpense");
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_EQ(page(), QStringLiteral("tab10"));
    EXPECT_EQ(editText("dbexpensename"), QStringLiteral("Parking"));
    // An enabled save button shows that a new expense was begun and waits for the user. The page
    // alone would not prove it.
    EXPECT_TRUE(named<QPushButton>("btnSaveExpense")->isEnabled());
}

// A user whose module list lacks Expense: the take-over opens nothing and
// begins no record; the Online Data page stays.
TEST_F(OnlineWindowTest, ATakeOverIntoAModuleOutsideTheUsersListOpensNothing) {
    ASSERT_TRUE(web.running());
    ini().set(keys::MakerServer, web.url(QStringLiteral("/")));
    // Both lists are comma separated with a comma at each end as well. The module numbers are
    // those of the ribbon buttons: 74 lets this user reach the Online Data page through mbtn74,
    // while the expense module is left out. In the second list S stands for the right to save, so
    // a missing right to save is not what stops the take-over here.
    addUser("driver", ",2,31,74,", ",N,S,D,");
    start(QSize(1280, 768));
    login(QStringLiteral("driver"));
    downloadAs(QStringLiteral("anna"), QStringLiteral("secret"));
    clickRow("csvgrid", 2);
    // Two dialogs come from one click, in this order: first the question about the other vehicle,
    // answered Yes, and then the refusal of the module.
    dialogs.expectMessage(QStringLiteral("Online Data Module"), {}, Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to open this module! An administrator "
                                         "can give it to you in your user's module list."));
    click("btnOnlineExpense");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(page(), QStringLiteral("tab41"));
    // No row was written, and the disabled save button below shows that no unsaved record was left
    // open behind the page either.
    EXPECT_EQ(query("SELECT COUNT(*) FROM EXPENSE"), QStringLiteral("0"));
    EXPECT_FALSE(named<QPushButton>("btnSaveExpense")->isEnabled());
}

// A wrong account (the server answers 404 with a web page): "Download
// failed!", an empty grid and the stored account as it was.
TEST_F(OnlineWindowTest, RefusedAccountChangesNothing) {
    ASSERT_TRUE(web.running());
    ini().set(keys::MakerServer, web.url(QStringLiteral("/")));
    // A recognisable old user name makes an unwanted overwrite visible. No password is stored, so
    // that one must still be empty at the end.
    ini().set(keys::OnlineUN, QStringLiteral("old"));
    start(QSize(1280, 768));
    login();
    dialogs.expectMessage(QStringLiteral("Online Data Module"), QStringLiteral("Download failed!"));
    // User and password are both part of the name of the requested file, as in
    // anna_fuels_secret.csv. A wrong password therefore asks for a file that is not there, and the
    // server answers 404.
    downloadAs(QStringLiteral("anna"), QStringLiteral("wrong pass"));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(named<QTableWidget>("csvgrid")->rowCount(), 0);
    EXPECT_EQ(ini().get(keys::OnlineUN), QStringLiteral("old"));
    EXPECT_TRUE(ini().get(keys::OnlinePW).isEmpty());
}

// An answer past what the account's file may weigh is stopped as it comes
// and told plainly; nothing is shown and the stored account stays.
TEST_F(OnlineWindowTest, AnAnswerPastTheLimitIsRefusedPlainly) {
    ASSERT_TRUE(web.running());
    ini().set(keys::OnlineUN, QStringLiteral("old"));
    // No length announced: the body is counted as it comes.
    ini().set(keys::MakerServer, web.url(QStringLiteral("/stream/300000000/")));
    start(QSize(1280, 768));
    login();
    // The second round shows that a stopped transfer leaves the page usable: the same login can be
    // tried again and gets its own message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The number of dialogs shown so far is the index of the next one. The ASSERT on at + 1
        // proves that exactly one was added and makes the access to shown()[at] valid.
        const std::size_t at = dialogs.shown().size();
        // The wording is left open here, because it is read back from shown() and checked piece by
        // piece below.
        dialogs.expectMessage(QStringLiteral("Online Data Module"), QString());
        downloadAs(QStringLiteral("anna"), QStringLiteral("secret"));
        EXPECT_EQ(dialogs.pending(), 0u);
        ASSERT_EQ(dialogs.shown().size(), at + 1);
        EXPECT_TRUE(dialogs.shown()[at].text.contains(QStringLiteral("The transfer was stopped")))
            << dialogs.shown()[at].text.toStdString();
        // The password is part of the requested address, so a message that quoted the full address
        // would give it away on the screen.
        EXPECT_FALSE(dialogs.shown()[at].text.contains(QStringLiteral("secret")));
        EXPECT_EQ(named<QTableWidget>("csvgrid")->rowCount(), 0);
        EXPECT_EQ(ini().get(keys::OnlineUN), QStringLiteral("old"));
    }
}

// An answer that does not read as the account's file is told, naming the
// server and what went wrong (never the account): nothing is shown and the
// stored account stays. No fault report.
TEST_F(OnlineWindowTest, AnAnswerThatIsNoOnlineDataIsToldAsSuch) {
    // Declared before the server because the server is given its path. Destruction runs the other
    // way round, so the server is gone before its folder is removed.
    TempFolder files;
    StandIn served{QStringLiteral("tests/servers/httpstandin.py"),
                   {QStringLiteral("--root"), files.path()}};
    ASSERT_TRUE(served.running());
    // The server looks for the account's file below online/files, so the temporary root needs the
    // same folders as the fixtures.
    QDir(files.path()).mkpath(QStringLiteral("online/files"));
    QFile fixture(StandIn::sourcePath(
        QStringLiteral("tests/fixtures/online/online/files/anna_fuels_secret.csv")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray good = fixture.readAll();
    const QByteArray header = good.left(good.indexOf('\n') + 1);
    ini().set(keys::OnlineUN, QStringLiteral("old"));
    start(QSize(1280, 768));
    login();
    // Each case pairs a file with the part of the message it must lead to. The binary one is given
    // its length, as its last byte is zero and would otherwise end the text. For the cut
    // connection the file on disk is whole and the server path makes the cut; in the last case the
    // transfer is complete, but the file lacks its final 20 bytes and ends inside a record.
    const struct {
        const char* name;
        const char* serverPath;
        QByteArray file;
        const char* told;
    } cases[] = {
        {"one line of a million commas", "/", QByteArray(1000000, ','),
         "is not an online data file (line 1 does not read as one)"},
        {"commas after the header", "/", header + QByteArray(3000, ',') + "\n",
         "is not an online data file (line 2 does not read as one)"},
        {"binary junk", "/", header + QByteArray("\x1f\x8b\x08\x00", 4),
         "is not an online data file (line 2 does not read as one)"},
        {"cut short by the connection", "/cut/200/", good, "was cut short"},
        {"cut short inside a record", "/", good.left(good.size() - 20), "was cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is replaced under the name that anna's login asks for, so the same login meets
        // another answer in each round.
        files.write(QStringLiteral("online/files/anna_fuels_secret.csv"), c.file);
        // The server path differs between the cases, so the setting is changed while the window is
        // already running and has to count for the next download.
        context->ini.set(keys::MakerServer, served.url(QString::fromLatin1(c.serverPath)));
        const std::size_t at = dialogs.shown().size();
        dialogs.expectMessage(QStringLiteral("Online Data Module"), QString());
        downloadAs(QStringLiteral("anna"), QStringLiteral("secret"));
        EXPECT_EQ(dialogs.pending(), 0u);
        ASSERT_EQ(dialogs.shown().size(), at + 1);
        const QString told = dialogs.shown()[at].text;
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.told))) << told.toStdString();
        // The server's address must be named so that the user knows which one answered, but the
        // password must not appear, although it is part of the file name.
        EXPECT_TRUE(told.contains(served.url())) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("secret")));
        EXPECT_FALSE(told.contains(QStringLiteral("OOoopppsss")));
        EXPECT_EQ(named<QTableWidget>("csvgrid")->rowCount(), 0);
        EXPECT_EQ(ini().get(keys::OnlineUN), QStringLiteral("old"));
    }
}

// Without a server the page says so once and fetches nothing.
TEST_F(OnlineWindowTest, NoServerIsToldOnce) {
    start(QSize(1280, 768));
    login();
    // One expectation covers two logins: the one inside downloadAs raises the message, and the
    // click after it must stay silent.
    dialogs.expectMessage(QStringLiteral("Application"), {});
    downloadAs(QStringLiteral("anna"), QStringLiteral("secret"));
    click("btnOnlineLogin");
    EXPECT_EQ(dialogs.pending(), 0u);
    // The online vehicle database tells its missing server separately from the download page, so
    // one more message is due. Of the two calls that follow, just the first one brings it.
    dialogs.expectMessage(QStringLiteral("Application"), {});
    static_cast<PageShell&>(*window).onlinedbbtnClick();
    static_cast<PageShell&>(*window).onlinedbbtnClick();
    EXPECT_EQ(dialogs.pending(), 0u);
    // The Main page's button, once a vehicle is picked, opens the same way.
    click("btnHome42");
    clickRow("DBGrid8", 0);
    ASSERT_TRUE(enabled("onlinedbbtn"));
    // No dialog is queued for this click, as the message has already been given by the calls
    // above.
    click("onlinedbbtn");
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Adds the FTP side: a server whose folder holds a writable copy of the shared database, and
// settings that point the program at it with matching credentials. The web server of the base
// class runs too but is not used by these tests.
class VehicleDatabaseTest : public OnlineWindowTest {
protected:
    VehicleDatabaseTest() {
        QFile fixture(StandIn::sourcePath(QStringLiteral("tests/fixtures/online/webdb.db3")));
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        home.write(QStringLiteral("webdb.db3"), fixture.readAll());
        // The two fill-ups carry consumptions of 7.5 and 8.5, whose mean is the 8.00 that the
        // window offers later. The online user is anna, who has a row in the shared file for CAR-1
        // but none for VAN-1, so an update of VAN-1 must add a row.
        exec("UPDATE SETTINGS SET VALUE='anna' WHERE PARAMETER='WEBUSERID';"
             "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, QUANTITY, FULL, CONSUMPTION) "
             "VALUES ('VAN-1', 'Diesel', '2024-01-02', 1100, 8, 1, 7.5), "
             "('VAN-1', 'Diesel', '2024-01-03', 1200, 8.5, 1, 8.5)");
        // The body runs after the members are built, so the server is already started and can give
        // its address.
        ini().set(keys::OnlineDbUrl, ftp.url(QStringLiteral("/webdb.db3"), QStringLiteral("ftp")));
        ini().set(keys::OnlineDbUser, QStringLiteral("rodavo"));
        ini().set(keys::OnlineDbPassword, QStringLiteral("ftp pass"));
    }
    QString remote(const char* column) {
        Connection db;
        db.open(home.file(QStringLiteral("webdb.db3")), Connection::OpenMode::ReadOnly);
        Statement q = db.prepare(QStringLiteral("SELECT \"%1\" FROM DATA WHERE USERID='anna' AND "
                                                "VEHICLEID='VAN-1'")
                                     .arg(QLatin1String(column)));
        return q.step() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    // The folder has to stand before the server, which gets its path as an argument; members are
    // built in the order of their declaration.
    TempFolder home;
    StandIn ftp{QStringLiteral("tests/servers/ftpstandin.py"),
                {QStringLiteral("--home"), home.path(), QStringLiteral("--user"),
                 QStringLiteral("rodavo"), QStringLiteral("--password"),
                 QStringLiteral("ftp pass")}};
};

// A saved fill-up offers the upload; the window connects, and Update writes
// the vehicle's row with its average in every unit to the server.
TEST_F(VehicleDatabaseTest, FillUpSaveLeadsToTheUpdatedServerFile) {
    ASSERT_TRUE(ftp.running());
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    typeFillUp(QStringLiteral("1300"), QStringLiteral("8"), QStringLiteral("12"));
    dialogs.expectMessage(QStringLiteral("Online Database"), {}, Dialogs::Yes);
    // The handler runs while the modal window is open, inside the click on the save button further
    // down. It works on the window by object names and has to do everything there, as the window
    // is closed when that click returns.
    dialogs.expectModal(QStringLiteral("onlinefrm"), [this](QObject& w) {
        auto find = [&w](const char* name) { return w.findChild<QWidget*>(QLatin1String(name)); };
        EXPECT_EQ(static_cast<QLineEdit*>(find("onlinevehicleid"))->text(),
                  QStringLiteral("VAN-1"));
        EXPECT_FALSE(find("onlineuserid")->isEnabled());
        // Update stays disabled until a connection has fetched the shared file, because there is
        // no copy to change before that.
        EXPECT_FALSE(find("updatebtn")->isEnabled());
        static_cast<QPushButton*>(find("connectbtn"))->click();
        EXPECT_EQ(static_cast<QTableWidget*>(find("onlinedbgrid"))->rowCount(), 2);
        EXPECT_TRUE(find("updatebtn")->isEnabled());
        static_cast<QComboBox*>(find("onlinemethod"))->setCurrentIndex(0);
        static_cast<QLineEdit*>(find("onlineconsumption"))->setText(QStringLiteral("8"));
        // This message comes up from inside the modal window, so it is queued here, right before
        // the click on Update.
        dialogs.expectMessage(QStringLiteral("Online Database"),
                              QStringLiteral("Online database has been successfully updated!"));
        static_cast<QPushButton*>(find("updatebtn"))->click();
        // The shared file starts with two rows, and VAN-1 is the third.
        EXPECT_EQ(static_cast<QTableWidget*>(find("onlinedbgrid"))->rowCount(), 3);
        return 0;
    });
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(remote("MAKER"), QStringLiteral("Ford"));
    // All values derive from the 8 litres per 100 km typed above: 8 / 100 = 0.08 litres per km,
    // 235.215 / 8 = 29.40 miles per US gallon, and 8 x 1.609344 / 4.54609 = 2.83 UK gallons per
    // 100 miles.
    EXPECT_EQ(remote("L/KM"), QStringLiteral("0.08"));
    EXPECT_EQ(remote("MPG US"), QStringLiteral("29.40"));
    EXPECT_EQ(remote("GAL/100MILES UK"), QStringLiteral("2.83"));
    // The save recomputed the vehicle's consumptions: the first full fill-up
    // has none and the new partial one none yet, so one fill-up counts.
    EXPECT_EQ(remote("FILLUPS"), QStringLiteral("1"));
}

// The window takes the window font of the settings and the Main page's
// covered distance; a click on a column title sorts by that column, the
// first click ascending, and its title alone shows the direction.
TEST_F(VehicleDatabaseTest, WindowFontDistanceAndTitleSorting) {
    ASSERT_TRUE(ftp.running());
    ini().set(keys::FontSize, 13);
    ini().set(keys::FontStyle, 1);
    start(QSize(1280, 768));
    login();
    // Built directly instead of through the save of a fill-up, so its widgets can be reached as
    // members. It is declared after start() and login(), as it needs the context and the main
    // window.
    OnlineVehicleDatabaseWindow w(*context, *window, window.get());
    w.prepare();
    EXPECT_EQ(w.font().pointSize(), 13);
    EXPECT_TRUE(w.font().bold());
    const QString distance = named<QLineEdit>("covereddistance")->text();
    // Without this check, two empty fields would also count as the same distance.
    EXPECT_FALSE(distance.isEmpty());
    EXPECT_EQ(w.onlinedistance->text(), distance);

    w.connectbtn->click();
    QTableWidget* grid = w.onlinedbgrid;
    ASSERT_EQ(grid->rowCount(), 2);
    const auto users = [grid] {
        return QStringList{grid->item(0, 0)->text(), grid->item(1, 0)->text()};
    };
    // Gives the sort mark of a column title, kept under Qt::UserRole as direction and column name,
    // together with whether the title carries a picture.
    const auto title = [grid](int column) {
        const QTableWidgetItem* t = grid->horizontalHeaderItem(column);
        return std::pair(t->data(Qt::UserRole).toString(), !t->icon().isNull());
    };
    // The rows arrive in descending order of the user, so the first ascending sort visibly changes
    // them.
    ASSERT_EQ(users(), (QStringList{QStringLiteral("peter"), QStringLiteral("anna")}));
    // The header's signal is emitted directly, which stands for a click on the title without
    // needing its position on the screen.
    emit grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(users(), (QStringList{QStringLiteral("anna"), QStringLiteral("peter")}));
    EXPECT_EQ(title(0), std::pair(QStringLiteral("ASC_USERID"), true));
    emit grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(users(), (QStringList{QStringLiteral("peter"), QStringLiteral("anna")}));
    EXPECT_EQ(title(0), std::pair(QStringLiteral("DESC_USERID"), true));
    // Another column: sorted ascending at its first click, the first title
    // loses its picture.
    emit grid->horizontalHeader()->sectionClicked(2);
    // The visible text stays the plain column name; the ASC_ prefix lives in the item's data
    // alone. By vehicle, CAR-1 of anna comes before GOLF-1 of peter, which again turns the order
    // round.
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("VEHICLEID"));
    EXPECT_EQ(users(), (QStringList{QStringLiteral("anna"), QStringLiteral("peter")}));
    EXPECT_EQ(title(2), std::pair(QStringLiteral("ASC_VEHICLEID"), true));
    EXPECT_EQ(title(0), std::pair(QString(), false));
}

// A server that refuses the upload: "Connection failed!", the server's file
// as it was.
TEST_F(VehicleDatabaseTest, RefusedUploadSaysConnectionFailed) {
    // A second server on the same folder: it hands the file out but takes none back. The setting
    // is pointed at it before start(), in place of the one from the fixture.
    StandIn readOnly{QStringLiteral("tests/servers/ftpstandin.py"),
                     {QStringLiteral("--home"), home.path(), QStringLiteral("--user"),
                      QStringLiteral("rodavo"), QStringLiteral("--password"),
                      QStringLiteral("ftp pass"), QStringLiteral("--read-only")}};
    ASSERT_TRUE(readOnly.running());
    ini().set(keys::OnlineDbUrl, readOnly.url(QStringLiteral("/webdb.db3"), QStringLiteral("ftp")));
    start(QSize(1280, 768));
    login();
    OnlineVehicleDatabaseWindow w(*context, *window, window.get());
    w.prepare();
    w.connectbtn->click();
    // The download has to succeed first, otherwise the failure message below could come from the
    // connection instead of the upload.
    ASSERT_TRUE(w.updatebtn->isEnabled());
    w.onlinemethod->setCurrentIndex(0);
    dialogs.expectMessage(QStringLiteral("Online Database"), QStringLiteral("Connection failed!"));
    w.updatebtn->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(remote("MAKER"), QStringLiteral("<none>"));
}

// Missing data stops the update before anything is transferred.
TEST_F(VehicleDatabaseTest, UpdateNeedsTheVehicleData) {
    ASSERT_TRUE(ftp.running());
    start(QSize(1280, 768));
    login();
    OnlineVehicleDatabaseWindow w(*context, *window, window.get());
    w.prepare();
    // The mean of the two stored consumptions, (7.5 + 8.5) / 2. No fill-up is saved in this test,
    // so both still count.
    EXPECT_EQ(w.onlineconsumption->text(), QStringLiteral("8.00"));
    EXPECT_EQ(w.qfillups->text(), QStringLiteral("2"));
    w.connectbtn->click();
    // Index -1 is Qt's way of saying that nothing is selected in the list. Unit is then the one
    // item that the message names as missing.
    w.onlinemethod->setCurrentIndex(-1);
    dialogs.expectMessage(QStringLiteral("Online Database"), missingData({"Unit"}));
    w.updatebtn->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(remote("MAKER"), QStringLiteral("<none>"));
}

// The online user ID is stored in the settings of the database: a user
// without the save right is told so before the server is asked.
TEST_F(VehicleDatabaseTest, AUserWithoutTheSaveRightCreatesNoOnlineUser) {
    // Takes back the anna set by the fixture. With no online user stored, the button that creates
    // one is enabled.
    exec("UPDATE SETTINGS SET VALUE=NULL WHERE PARAMETER='WEBUSERID'");
    start(QSize(1280, 768));
    login();
    // The user logged in, as one who is no administrator.
    context->session.UserIsAdmin = false;
    // The list lacks S, the right to save. It is set after login() so that the session of the
    // logged-in user is what gets changed.
    context->session.UserRights = QStringLiteral(",N,D,");
    OnlineVehicleDatabaseWindow w(*context, *window, window.get());
    w.prepare();
    ASSERT_TRUE(w.onlinecreateuserbtn->isEnabled());
    w.onlineuserid->setText(QStringLiteral("bert"));
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    w.onlinecreateuserbtn->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    // The row of the setting still exists and its value is still NULL, so the refused click stored
    // nothing.
    EXPECT_EQ(query(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='WEBUSERID'")),
              QStringLiteral("<null>"));
}

} // namespace
