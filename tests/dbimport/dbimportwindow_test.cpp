// The DB Import page as the user meets it: logged in, opened through the
// ribbon, a file loaded, tested and imported into the picked vehicle.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Drives the import page through its widgets, found by object name, and checks the buttons, the
// dialogs, the database and the log file. A test opens the page, loads a file, picks the source
// formats, clicks a btnT button to test and then the btnI button of the same number to import.
// Dialogs are queued with their answers before the click that raises them, and pending() at 0
// shows that each one appeared. The log grows over the imports of one run, in the page and in
// importlog.txt.
const QString kLoaded = QStringLiteral("Database has been successfully loaded!");
const QString kTested = QStringLiteral(
    "Test was successful! It is highly recommended to make a database backup before importing!");
const QString kFailed = QStringLiteral("Test failed!");

// When RODAVO_SOURCE_DIR is unset or empty, the path is built from where this source was compiled,
// so the source tree must still be there.
QString fixture(const char* name) {
    QString root = qEnvironmentVariable("RODAVO_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return root + QStringLiteral("/tests/fixtures/import/") + QLatin1String(name);
}

class ImportWindowTest : public WindowTest {
protected:
    // The vehicle is inserted before the page opens. No test picks one by hand, yet the
    // confirmation is expected to name VAN-1.
    void openImport() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1)");
        openPage("mbtn21", "tab32");
    }
    // Two dialogs answer one click: the file picker, then the message that loading succeeded. A
    // file that is refused needs its own expectations instead of this helper.
    void loadFile(const QString& path) {
        dialogs.expectOpenFile(path);
        dialogs.expectMessage(QStringLiteral("Database"), kLoaded);
        click("btnPart1");
    }
    // Call this after loading and before the test button: once a test has passed, the date format
    // is disabled.
    void formats(const char* date, const char* separator, const char* decimal) {
        pick("srcdateformat", QString::fromLatin1(date));
        pick("srcseparatorformat", QString::fromLatin1(separator));
        pick("srcdecimalformat", QString::fromLatin1(decimal));
    }
    // Both dialogs must be queued before the click: the question, answered with Yes, and then the
    // message with the path of the written log. An import that fails does not reach the second
    // one.
    void importConfirmed(const char* button) {
        dialogs.expectMessage(
            QStringLiteral("Database"),
            QStringLiteral("Are you sure to add this database to this vehicle? - VAN-1"),
            Dialogs::Yes);
        dialogs.expectMessage(QStringLiteral("Database"),
                              folder.file(QStringLiteral("importlog.txt")));
        click(button);
    }
    // Goes by number, with the test button before the import button, so an expected list must be
    // written in that order: btnT1, btnI1, btnT2 and so on.
    QStringList enabledSteps() {
        QStringList on;
        for (int n = 1; n <= 6; ++n) {
            for (const char* kind : {"btnT", "btnI"}) {
                const QByteArray name = kind + QByteArray::number(n);
                if (enabled(name.constData()))
                    on << QString::fromLatin1(name);
            }
        }
        return on;
    }
    // The QFile is closed when the function returns, so the bytes are on disk before the page
    // opens the path.
    QString writeFile(const char* name, const QByteArray& bytes) {
        const QString path = folder.file(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A log that is missing or cannot be opened reads as empty text, so a test fails on its
    // comparison.
    QString logFile() {
        QFile file(folder.file(QStringLiteral("importlog.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(ImportWindowTest, AQuorvexFuelFileIsLoadedTestedAndImported) {
    openImport();
    EXPECT_TRUE(enabledSteps().isEmpty());
    loadFile(fixture("fuel.trf"));
    EXPECT_EQ(editText("importdbpath"), fixture("fuel.trf"));
    ASSERT_EQ(rowsDrawn("importdb"), 3);
    EXPECT_EQ(named<QTableView>("importdb")->model()->columnCount(), 23);
    // Loading offers the test step alone; the import button follows only when the test has passed.
    EXPECT_EQ(enabledSteps(), QStringList{"btnT1"});

    formats("dd.mm.yyyy", ".", ",");
    dialogs.expectMessage(QStringLiteral("Database"), kTested);
    click("btnT1");
    EXPECT_EQ(enabledSteps(), (QStringList{"btnT1", "btnI1"}));
    // Locking the format after a passed test keeps the import on the format that was tested.
    EXPECT_FALSE(enabled("srcdateformat"));

    importConfirmed("btnI1");
    EXPECT_EQ(
        query(QStringLiteral("SELECT GROUP_CONCAT(DATE || '/' || QUANTITY || '/' || "
                             "IFNULL(DEALER, '-'), ' ') FROM FUEL WHERE VEHICLEID = 'VAN-1'")),
        QStringLiteral(u"2019-05-12/40.5/Shell Nord 2019-05-26/38.2/Tankstelle; Süd "
                       u"2019-06-09/0.0/-"));
    // No names are inserted beforehand here, so both products are new and both are stored under
    // type 20.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM LIST WHERE TYPE = '20' AND VALUE IN "
                                   "('Diesel', 'Super 95')")),
              QStringLiteral("2"));
    // A finished import takes its steps back, so the same loaded rows cannot be added again by a
    // second click.
    EXPECT_TRUE(enabledSteps().isEmpty());
    const QString memo = named<QPlainTextEdit>("importlog")->toPlainText();
    EXPECT_TRUE(memo.endsWith(QStringLiteral("1 record successfully added! Total records added: 3\n"
                                             "Database importing has been successfully finished!")))
        << memo.toStdString();
    // The memo text has no newline after its last line, while the file ends every line with one.
    EXPECT_EQ(logFile(), memo + QLatin1Char('\n'));
    EXPECT_EQ(dialogs.pending(), 0u);

    // A second import of the run adds its lines to the same log, counting
    // from one again.
    named<QRadioButton>("sd3")->click();
    loadFile(fixture("payment.tra"));
    formats("dd.mm.yyyy", ".", ",");
    dialogs.expectMessage(QStringLiteral("Database"), kTested);
    click("btnT5");
    importConfirmed("btnI5");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '/' || TOTAL || '/' || MID FROM EXPENSE")),
              QStringLiteral("Yearly policy/650.0/5"));
    const QString log = logFile();
    EXPECT_EQ(log.count(QStringLiteral("Database importing has been successfully finished!")), 2);
    // The first run's total of 3 is still followed by its closing line, and the file ends with the
    // second run's total of 1: both runs are kept, the older one first, and the counter is not
    // carried over.
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Total records added: 3\nDatabase importing has been successfully finished!\n")));
    EXPECT_TRUE(log.endsWith(QStringLiteral(
        "Total records added: 1\nDatabase importing has been successfully finished!\n")));
}

TEST_F(ImportWindowTest, ARadioChangeTakesBackTheFuelAndServiceStepsOnly) {
    openImport();
    loadFile(fixture("fuel.trf"));
    formats("dd.mm.yyyy", ".", ",");
    dialogs.expectMessage(QStringLiteral("Database"), kTested);
    click("btnT1");
    // The fuel file has been loaded and tested, yet another choice in this group disables both of
    // its steps.
    named<QRadioButton>("sa2")->click();
    EXPECT_TRUE(enabledSteps().isEmpty());

    named<QRadioButton>("sa1")->click();
    named<QRadioButton>("sd3")->click();
    loadFile(fixture("payment.tra"));
    formats("dd.mm.yyyy", ".", ",");
    dialogs.expectMessage(QStringLiteral("Database"), kTested);
    click("btnT5");
    // The same kind of change after a payment test leaves btnT5 and btnI5 enabled.
    named<QRadioButton>("sd1")->click();
    named<QRadioButton>("sa2")->click();
    EXPECT_EQ(enabledSteps(), (QStringList{"btnT5", "btnI5"}));
}

TEST_F(ImportWindowTest, AFileOfTheWrongWidthOrWithABadLineIsRefused) {
    openImport();
    // 22 and 24 fields: the test fails and enables nothing more.
    for (const int fields : {22, 24}) {
        // The line starts with 10 fields and is padded with empty ones, 12 of them for 22 fields
        // and 14 for 24. That is one field less and one more than the 23 columns of the fuel file.
        QByteArray line = "12/05/2019;0;1;;40;1.5;60;Diesel;1;Shell";
        while (line.count(';') + 1 < fields)
            line += ';';
        loadFile(writeFile("narrow.trf", line + "\n"));
        dialogs.expectMessage(QStringLiteral("Database"), kFailed);
        click("btnT1");
        EXPECT_EQ(enabledSteps(), QStringList{"btnT1"}) << fields;
    }

    // A line that cannot be read is named and nothing is loaded.
    dialogs.expectOpenFile(writeFile("broken.trf", "a;b\n\"open;c\n"));
    dialogs.expectMessage({}, {});
    click("btnPart1");
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("Line 2")))
        << dialogs.shown().back().text.toStdString();
    EXPECT_EQ(named<QTableView>("importdb")->model()->rowCount(), 0);
    EXPECT_TRUE(enabledSteps().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(ImportWindowTest, AnImportFailingOnItsLastLineLeavesNothingAndIsLogged) {
    openImport();
    // The last line's cost does not convert; the test reads only the first
    // record's numbers and passes.
    QFile good(fixture("fuel.trf"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray bytes = good.readAll();
    // Changes the cost of the third record only. If the fixture no longer held this text, nothing
    // would be replaced and the import would succeed, failing the checks below.
    bytes.replace("1,469;0;Super 95", "1,469;n/a;Super 95");
    loadFile(writeFile("bad.trf", bytes));
    formats("dd.mm.yyyy", ".", ",");
    dialogs.expectMessage(QStringLiteral("Database"), kTested);
    click("btnT1");
    dialogs.expectMessage(QStringLiteral("Database"), {}, Dialogs::Yes);
    dialogs.expectMessage({}, {}); // the error report
    click("btnI1");
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("Line 4")))
        << dialogs.shown().back().text.toStdString();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FUEL")), QStringLiteral("0"));
    // Names are added ahead of the records, so their absence shows that they are taken back
    // together with the fuel rows.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM LIST WHERE VALUE = 'Super 95'")),
              QStringLiteral("0"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE NAME = 'Shell Nord'")),
              QStringLiteral("0"));
    // The log is written although the import was undone, so the reason can still be read
    // afterwards.
    EXPECT_TRUE(logFile().contains(QStringLiteral("Line 4: column 6")));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The import adds records: a user who may not create any is told so before
// the question, and nothing is added.
TEST_F(ImportWindowTest, AUserWithoutTheCreateRightImportsNothing) {
    openImport();
    loadFile(fixture("fuel.trf"));
    formats("dd.mm.yyyy", ".", ",");
    dialogs.expectMessage(QStringLiteral("Database"), kTested);
    click("btnT1");
    // The user logged in, as one who is no administrator.
    context->session.UserIsAdmin = false;
    // The rights change after the test has passed and btnI1 is enabled, so the check has to happen
    // at the click. No confirmation is queued, because the refusal comes before the question.
    context->session.UserRights = QStringLiteral(",S,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to create!"));
    click("btnI1");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FUEL")), QStringLiteral("0"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM LIST WHERE VALUE = 'Super 95'")),
              QStringLiteral("0"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
