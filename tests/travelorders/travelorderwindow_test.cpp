// Travel orders as the user meets them: logged in, opened through the
// ribbon, in the real main window; the printout is read back from its PDF.
#include "app/settingspage.h"
#include "app/workarea.h"
#include "base/translation.h"
#include "core/reporttemplate.h"
#include "support/shippedlanguagestest.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

class TravelOrderWindowTest : public ShippedLanguagesTest {
protected:
    // VAN-1 (picked on the Main page at login) and CAR-2, a driver.
    void writeVehicles() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1);"
             "INSERT INTO PEOPLE (FULLNAME, DRIVER, ACTIVE) VALUES ('Ann Lee', 1, 1)");
    }
    // The template the program ships, beside the executable.
    void shipTemplate() {
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
                                    QStringLiteral("/resources/reports/travelorder.lrf"),
                                shipped.file(QStringLiteral("travelorder.lrf"))));
    }
    void open() { openPage("btnTravelOrder", "tab45"); }
    // Prints the current order; the preview saves it as PDF, and the PDF's
    // text is returned.
    QString printToPdf() {
        const QString pdf = folder.file(QStringLiteral("order.pdf"));
        QFile::remove(pdf);
        dialogs.expectModal(QStringLiteral("frReport1"), [&](QObject& preview) {
            auto* save = preview.findChild<QAction*>(QStringLiteral("actSavePdf"));
            EXPECT_NE(save, nullptr);
            if (save)
                save->trigger();
            return 0;
        });
        dialogs.expectSaveFile(pdf);
        click("btnPrintTravelOrder");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Saving the printout over a file that exists asks first, as an export
// does: No keeps the file as it was, Yes replaces it.
TEST_F(TravelOrderWindowTest, SavingThePrintoutOverAFileAsksFirst) {
    writeVehicles();
    shipTemplate();
    exec("INSERT INTO TRAVELORDER (TOID, VEHICLEID, DRIVERNAME, TOTALCOST, CLOSED) VALUES "
         "('TO_000012', 'VAN-1', 'Ann Lee', 117.5, 0)");
    open();
    clickRow("DBGrid73", 0);
    const QString pdf = folder.file(QStringLiteral("order.pdf"));
    const QByteArray earlier("an earlier file");
    for (const Dialogs::Button answer : {Dialogs::No, Dialogs::Yes}) {
        SCOPED_TRACE(answer == Dialogs::Yes ? "yes" : "no");
        folder.write(QStringLiteral("order.pdf"), earlier);
        dialogs.expectModal(QStringLiteral("frReport1"), [&](QObject& preview) {
            if (auto* save = preview.findChild<QAction*>(QStringLiteral("actSavePdf")))
                save->trigger();
            return 0;
        });
        dialogs.expectSaveFile(pdf);
        dialogs.expectMessage(QStringLiteral("Save as PDF"),
                              QStringLiteral("Existing file! Do you want to overwrite?"), answer);
        click("btnPrintTravelOrder");
        EXPECT_EQ(dialogs.pending(), 0u);
        const QByteArray now = folder.read(QStringLiteral("order.pdf"));
        if (answer == Dialogs::No)
            EXPECT_EQ(now, earlier);
        else
            EXPECT_TRUE(now.startsWith("%PDF")) << now.left(20).toStdString();
    }
    expectNoErrorReport();
}

TEST_F(TravelOrderWindowTest, TheListDrawsTheVehiclesOrdersAndARowFillsTheEditors) {
    writeVehicles();
    exec("INSERT INTO TRAVELORDER (TOID, VEHICLEID, DRIVERNAME, DISTANCE, TOTALCOST, CLOSED) "
         "VALUES ('TO_000001', 'VAN-1', 'Ann Lee', '250', 117, 0), "
         "('TO_000002', 'VAN-1', NULL, NULL, 0, 1), ('TO_000003', 'CAR-2', NULL, NULL, 0, 0)");
    open();
    ASSERT_EQ(rowsDrawn("DBGrid73"), 2);
    auto* grid = named<QTableView>("DBGrid73");
    const QStringList titles = {"ID",        "TravelOrderID", "DriverName",   "From",
                                "To",        "Distance",      "OdometerFrom", "OdometerTo",
                                "TotalCost", "SignedBy",      "Closed"};
    ASSERT_EQ(grid->model()->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
    EXPECT_EQ(cell("DBGrid73", 0, 1), QStringLiteral("TO_000001"));
    EXPECT_EQ(cell("DBGrid73", 0, 2), QStringLiteral("Ann Lee"));

    // Opening the page selects its first order.
    const auto states = [this](std::initializer_list<const char*> on, bool selected) {
        for (const char* b : on)
            EXPECT_EQ(enabled(b), selected) << b;
    };
    const auto selectable = {"btnRefreshTravelOrder", "btnDeleteTravelOrder",
                             "btnPrintTravelOrder"};
    EXPECT_EQ(editText("dbtravelorderID"), QStringLiteral("TO_000001"));
    EXPECT_EQ(editText("dbtravelorderdistance"), QStringLiteral("250"));
    EXPECT_EQ(editText("dbtravelorderdrivername"), QStringLiteral("Ann Lee"));
    states(selectable, true);
    EXPECT_TRUE(enabled("btnNewTravelOrder"));
    EXPECT_FALSE(enabled("btnSaveTravelOrder"));
    // Refresh leaves nothing selected: New only.
    click("btnRefreshTravelOrder");
    states(selectable, false);
    states({"btnSaveTravelOrder", "btnCancelTravelOrder"}, false);
    EXPECT_TRUE(enabled("btnNewTravelOrder"));
    clickRow("DBGrid73", 1);
    EXPECT_EQ(editText("dbtravelorderID"), QStringLiteral("TO_000002"));
    states(selectable, true);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TravelOrderWindowTest, ANewOrderIsNumberedAndStoredWithItsComputedValues) {
    writeVehicles();
    exec("UPDATE SETTINGS SET VALUE = '11' WHERE PARAMETER = 'RECORDID'");
    open();
    click("btnNewTravelOrder");
    EXPECT_EQ(editText("dbtravelorderID"), QStringLiteral("TO_000012"));
    EXPECT_EQ(named<QTabWidget>("pgTravelOrder")->currentIndex(), 0);
    EXPECT_EQ(editText("dbtravelordercost"), QStringLiteral("0"));

    type("dbtravelorderodofrom", QStringLiteral("1000"));
    click("btncalctravelordercost1");
    EXPECT_EQ(editText("dbtravelorderdistance"), QStringLiteral("0")); // no odometer TO yet
    type("dbtravelorderodoto", decimal("1250.5"));
    click("btncalctravelordercost1");
    EXPECT_EQ(editText("dbtravelorderdistance"), decimal("250.5"));
    type("dbtravelorderfuelcost", QStringLiteral("40"));
    type("dbtravelorderfoodcost", decimal("12.5"));
    click("btncalctravelordercost");
    EXPECT_EQ(editText("dbtravelordercost"), decimal("52.5"));
    pick("dbtravelorderdrivername", QStringLiteral("Ann Lee"));
    click("btnSaveTravelOrder");

    EXPECT_EQ(query(QStringLiteral(
                  "SELECT TOID || '|' || VEHICLEID || '|' || DISTANCE || '|' || TOTALCOST || '|' "
                  "|| DRIVERNAME || '|' || CREATEDBY FROM TRAVELORDER")),
              // The distance is a text, stored as the form shows it.
              QStringLiteral("TO_000012|VAN-1|") + decimal("250.5") +
                  QStringLiteral("|52.5|Ann Lee|admin"));
    // The orders' odometers are not registered.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM ODOREADING")), QStringLiteral("0"));
    EXPECT_EQ(rowsDrawn("DBGrid73"), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TravelOrderWindowTest, TheTotalOfAStoredOrderIsSavedWithoutAnyOtherEdit) {
    writeVehicles();
    exec("INSERT INTO TRAVELORDER (TOID, VEHICLEID, FUELCOST, SERVICECOST, FOODCOST, "
         "ACCOMMODATIONCOST, TOTALCOST) VALUES ('TO_000005', 'VAN-1', 40, 5, 12, 60, 0)");
    open();
    clickRow("DBGrid73", 0);
    ASSERT_FALSE(enabled("btnSaveTravelOrder"));
    click("btncalctravelordercost");
    EXPECT_EQ(editText("dbtravelordercost"), QStringLiteral("117"));
    EXPECT_TRUE(enabled("btnCancelTravelOrder"));
    click("btnSaveTravelOrder");
    EXPECT_EQ(query(QStringLiteral("SELECT TOTALCOST || '|' || MODIFIEDBY FROM TRAVELORDER")),
              QStringLiteral("117.0|admin"));
}

// A text that is no number in the program's format is the user's to mend:
// both "=" buttons tell it in plain words under "User input", naming the
// field as the form shows it, never with the error report; the distance and
// the total keep what they held, and so does the stored order.
TEST_F(TravelOrderWindowTest, TheCalculatorsRefuseABadAmountNamingItsField) {
    writeVehicles();
    exec("INSERT INTO TRAVELORDER (TOID, VEHICLEID, DISTANCE, ODOMETERFROM, ODOMETERTO, "
         "FUELCOST, SERVICECOST, FOODCOST, ACCOMMODATIONCOST, TOTALCOST) VALUES "
         "('TO_000005', 'VAN-1', 250, 1000, 1250, 40, 5, 12, 60, 117)");
    open();
    const auto refused = [](const char* edit, const char* typed, const char* button,
                            const char* result, const char* message) {
        return RefusedAmount{"DBGrid73", "btnCancelTravelOrder", edit, typed, button, result,
                             message};
    };
    for (
        const RefusedAmount& c : {
            // a comma where the decimal sign is a point
            refused(
                "dbtravelorderodoto", "1250,5", "btncalctravelordercost1", "dbtravelorderdistance",
                R"(Incorrect value in "Odometer TO": "1250,5"! Please use this format: 1234.5)"),
            refused(
                "dbtravelorderodofrom", "1000 km", "btncalctravelordercost1",
                "dbtravelorderdistance",
                R"(Incorrect value in "Odometer FROM": "1000 km"! Please use this format: 1234.5)"),
            refused("dbtravelorderfoodcost", "12,5", "btncalctravelordercost", "dbtravelordercost",
                    R"(Incorrect value in "Food": "12,5"! Please use this format: 1234.5)"),
            refused(
                "dbtravelorderaccomodationcost", "sixty", "btncalctravelordercost",
                "dbtravelordercost",
                R"(Incorrect value in "Accommodation": "sixty"! Please use this format: 1234.5)"),
            // numbers beyond an odometer or an amount: no "+Inf" distance or total
            refused("dbtravelorderodoto", "1e308", "btncalctravelordercost1",
                    "dbtravelorderdistance",
                    R"(The value 1E308 in "Odometer TO" is out of range! Please give a number from 0 to 1000000000.)"),
            refused("dbtravelorderodofrom", "-1e308", "btncalctravelordercost1",
                    "dbtravelorderdistance",
                    R"(The value -1E308 in "Odometer FROM" is out of range! Please give a number from 0 to 1000000000.)"),
            refused("dbtravelorderfoodcost", "1e308", "btncalctravelordercost", "dbtravelordercost",
                    R"(The value 1E308 in "Food" is out of range! Please give a number from -1000000000000 to 1000000000000.)"),
        })
        expectRefused(c);
    EXPECT_EQ(query(QStringLiteral("SELECT DISTANCE || '|' || TOTALCOST FROM TRAVELORDER")),
              QStringLiteral("250|117.0"));
}

TEST_F(TravelOrderWindowTest, AClosedOrderIsFrozenWhileClosedRecordsAre) {
    writeVehicles();
    exec("UPDATE SETTINGS SET VALUE = '1' WHERE PARAMETER = 'CLOSEDFROZEN';"
         "INSERT INTO TRAVELORDER (TOID, VEHICLEID, TOTALCOST, CLOSED) VALUES "
         "('TO_000007', 'VAN-1', 0, 1)");
    open();
    clickRow("DBGrid73", 0);
    type("dbtravelorderdriveraddress", QStringLiteral("Elsewhere"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnSaveTravelOrder");
    EXPECT_EQ(query(QStringLiteral("SELECT DRIVERADDRESS FROM TRAVELORDER")),
              QStringLiteral("<null>"));
    clickRow("DBGrid73", 0);
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnDeleteTravelOrder");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM TRAVELORDER")), QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TravelOrderWindowTest, ThePrintoutShowsTheOrderItsStateAndTheCompany) {
    writeVehicles();
    shipTemplate();
    ini().set(keys::CompanyName, QStringLiteral("Fleet Ltd"));
    exec("INSERT INTO PEOPLE (FULLNAME, DRIVER, ACTIVE) VALUES ('[TOID] Smith', 1, 1);"
         "INSERT INTO TRAVELORDER (TOID, VEHICLEID, DRIVERNAME, TOTALCOST, CLOSED) VALUES "
         "('TO_000012', 'VAN-1', 'Ann Lee', 117.5, 0), ('TO_000013', 'VAN-1', '[TOID] Smith', 0, "
         "1)");
    open();
    clickRow("DBGrid73", 0);
    const QString open = printToPdf();
    for (const QString& text : {QStringLiteral("TRAVEL ORDER"), QStringLiteral("TO_000012"),
                                QStringLiteral("OPEN"), QStringLiteral("Ann Lee"),
                                QStringLiteral("Fleet Ltd"), decimal("117.5")})
        EXPECT_TRUE(open.contains(text)) << text.toStdString() << "\n" << open.toStdString();
    EXPECT_FALSE(open.contains(QStringLiteral("CLOSED")));

    // A closed order; a driver's name that looks like a placeholder is printed
    // as it stands.
    clickRow("DBGrid73", 1);
    const QString closed = printToPdf();
    for (const char* text : {"TO_000013", "CLOSED", "[TOID] Smith"})
        EXPECT_TRUE(closed.contains(QString::fromLatin1(text))) << text << "\n"
                                                                << closed.toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Each caption of the template prints whole, in English and, once German is
// chosen, as the shipped de.po has it; no English caption is left in the
// German printout. A caption too long for its box is clipped or broken over
// two lines, and then its words are not found side by side on one line.
TEST_F(TravelOrderWindowTest, TheCaptionsPrintWholeInEnglishAndInGerman) {
    writeVehicles();
    shipTemplate();
    exec("INSERT INTO TRAVELORDER (TOID, VEHICLEID, CONSUMPTION, DISTANCE, ODOMETERFROM, "
         "ODOMETERTO, DRIVERNAME, DRIVERADDRESS, DRIVERTAXNO, FUELCOST, SERVICECOST, FOODCOST, "
         "ACCOMMODATIONCOST, TOTALCOST, SIGNEDBY, CLOSED) VALUES ('TO_000012', 'VAN-1', 7.5, "
         "'435', 120345, 120780, 'Ann Lee', '1 Long Road, Graz', 'AT-123', 40, 5, 12, 60, 117, "
         "'Ann Lee', 0)");
    const QString source = qEnvironmentVariable("RODAVO_SOURCE_DIR");
    const report::Template layout =
        report::loadTemplate(source + QStringLiteral("/resources/reports/travelorder.lrf"));
    const QHash<QString, QString> po =
        readPoFile(source + QStringLiteral("/resources/languages/de.po"));
    // The captions in English and in German, one per labelled memo.
    QStringList english, german;
    for (const report::Memo& memo : layout.memos) {
        if (memo.text.isEmpty())
            continue;
        const QString key = QStringLiteral("stringsunit.travelorder_") + memo.name.mid(4);
        ASSERT_TRUE(po.contains(key)) << key.toStdString();
        english << memo.text;
        german << po.value(key);
    }
    ASSERT_FALSE(english.empty());
    // How often the caption stands whole in the printout, set off from its
    // neighbours on the line as pdftotext sets off columns. Ligatures ("ff")
    // are read as their letters.
    const auto count = [](const QString& printout, const QString& caption) {
        const QRegularExpression whole(
            QStringLiteral("(?<=^|  )") +
                QRegularExpression::escape(caption.normalized(QString::NormalizationForm_KC)) +
                QStringLiteral("(?=  |$)"),
            QRegularExpression::MultilineOption);
        int n = 0;
        for (auto m = whole.globalMatch(printout.normalized(QString::NormalizationForm_KC));
             m.hasNext(); m.next())
            ++n;
        return n;
    };
    const auto expectWhole = [&](const QString& printout, const QStringList& captions) {
        for (const QString& caption : captions)
            EXPECT_EQ(count(printout, caption), captions.count(caption))
                << caption.toStdString() << "\n"
                << printout.toStdString();
    };

    open();
    clickRow("DBGrid73", 0);
    expectWhole(printToPdf(), english);

    chooseLanguage("de");
    clickRibbon("btnTravelOrder");
    clickRow("DBGrid73", 0);
    const QString printout = printToPdf();
    expectWhole(printout, german);
    for (const QString& caption : english) {
        if (!german.contains(caption)) {
            EXPECT_EQ(count(printout, caption), 0) << caption.toStdString();
        }
    }
    // The state is printed in the same words in every language.
    EXPECT_EQ(count(printout, QStringLiteral("OPEN")), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TravelOrderWindowTest, PrintingWithoutTheShippedTemplateTellsSo) {
    writeVehicles();
    exec("INSERT INTO TRAVELORDER (TOID, VEHICLEID, TOTALCOST) VALUES ('TO_000001', 'VAN-1', 0)");
    // A template in the current folder plays no part.
    folder.write(QStringLiteral("travelorder.lrf"), "<report/>");
    open();
    clickRow("DBGrid73", 0);
    dialogs.expectMessage(QStringLiteral("Error"),
                          QStringLiteral("LRF file can not be found! Report failed!"));
    click("btnPrintTravelOrder");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A damaged template, and one without a memo the order needs.
    const struct {
        const char* xml;
        const char* error;
    } broken[] = {
        {"<report><memo", "btnPrintTravelOrderClick: report template, line 1"},
        {"<report><memo name='Memo2' x='0' y='0' width='1' height='1'/></report>",
         "btnPrintTravelOrderClick: travelorder: no memo named Memo13"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.xml);
        shipped.write(QStringLiteral("travelorder.lrf"),
                      QByteArray(b.xml).replace("<report>", "<report name='travelorder'>"));
        dialogs.expectMessage(QStringLiteral("Hiba"), {});
        click("btnPrintTravelOrder");
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_TRUE(dialogs.shown().back().text.startsWith(QString::fromLatin1(b.error)))
            << dialogs.shown().back().text.toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
