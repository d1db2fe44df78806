// A slip of the keyboard or an ordinary moment meets a plain answer in the
// real window, never the fault report: a number or date a prompt or a panel
// cannot read is told naming its question, and nothing is written; an
// export while a record is being typed writes the rows as they are stored
// and leaves the typing as it is.
#include "app/workarea.h"
#include "parts/partkitlists.h"
#include "parts/partpage.h"
#include "support/windowtest.h"
#include "ui/fieldcaption.h"

#include <QPlainTextEdit>
#include <QProcess>

#include <functional>

namespace {

// Every text of an Excel 2007 workbook's parts, as one text.
QString workbookTexts(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "print(''.join(z.read(n).decode('utf-8') for n in z.namelist()))"),
                  path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "reading " << path.toStdString()
                      << " failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The cells of a workbook's column under the title `column`, as a
// spreadsheet reader reads them (openpyxl for .xlsx, xlrd for .xls), one
// per line: "number 70.5", "date 2026-01-05", "text ...", "empty".
QStringList workbookColumn(const QString& path, const QString& column) {
    QProcess reader;
    reader.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import sys, datetime\n"
             "path, title = sys.argv[1], sys.argv[2]\n"
             "if path.endswith('.xlsx'):\n"
             "    import openpyxl\n"
             "    sheet = openpyxl.load_workbook(path).worksheets[0]\n"
             "    rows = [[c.value for c in r] for r in sheet.iter_rows()]\n"
             "else:\n"
             "    import xlrd\n"
             "    book = xlrd.open_workbook(path)\n"
             "    sheet = book.sheet_by_index(0)\n"
             "    def value(c):\n"
             "        if c.ctype == xlrd.XL_CELL_DATE:\n"
             "            return xlrd.xldate.xldate_as_datetime(c.value, book.datemode)\n"
             "        return None if c.ctype == xlrd.XL_CELL_EMPTY else c.value\n"
             "    rows = [[value(c) for c in sheet.row(r)] for r in range(sheet.nrows)]\n"
             "at = rows[0].index(title)\n"
             "for r in rows[1:]:\n"
             "    v = r[at]\n"
             "    if v is None: print('empty')\n"
             "    elif isinstance(v, datetime.datetime): print('date', v.date().isoformat())\n"
             "    elif isinstance(v, (int, float)) and not isinstance(v, bool): print('number', "
             "float(v))\n"
             "    else: print('text', v)\n"),
         path, column});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "reading " << path.toStdString()
                      << " failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                   Qt::SkipEmptyParts);
}

class PlainAnswersWindowTest : public WindowTest {
protected:
    PlainAnswersWindowTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), "
             "('17', 'Shell', 1), ('20', 'V-Power', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTYPE1) VALUES ('VAN-1', 1, 'Diesel');"
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, COST, FUELTYPE, BRAND, "
             "PRODUCT, NOTE) VALUES "
             "('VAN-1', '2026-01-05', 500, 20, 30, 'Diesel', 'Shell', 'V-Power', 'stored note');"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 56000, '2026-01-05', 'Trip');"
             "INSERT INTO TIRES (ID, TIREID, PURDATE, PURPRICE, MOUNTED, VEHICLE, POSITION) "
             "VALUES (1, 'T1', '2026-01-01', 80, 1, 'VAN-1', 1);"
             "INSERT INTO TIRETRACK (TIREID, VEHICLE, ODOMETER, MOUNT) VALUES "
             "('T1', 'VAN-1', 50000, 1);"
             "INSERT INTO PART (ID, PARTNUMBER, NAME, ACTIVE, UNITPRICE, MINORDERQTY, USEUP, "
             "PARTKIT, PARTKITITEM, USEFORALL) VALUES "
             "(1, 'A-1', 'Filter', 1, 12.5, 5, '*', 0, 0, 1), "
             "(3, 'K-1', 'Service kit', 1, 30, NULL, '*', 1, 0, 0);"
             "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE, USEUP, FUEL, "
             "PARTKIT) VALUES (7, 'A-1', 'Filter', 5, 12.5, '*', 0, 0);"
             "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DATE, ODOMETER, CLOSED) VALUES "
             "(1, 'VAN-1', 'Filters', '2024-03-01', 55000, 0);"
             "INSERT INTO PURCHASEORDER (ID, POID, PURCHASEDATE, CLOSED) VALUES "
             "(1, 'PO_000001', '2026-03-01', 0);"
             "INSERT INTO POITEMS (POID, PARTNUMBER, NAME, QUANTITY, OPENORDER, UNITPRICE, "
             "TOTALPRICE) VALUES ('PO_000001', 'A-1', 'Filter', 10, 10, 2.5, 25);"
             "INSERT INTO NOTE (ID, VEHICLEID, NAME, DATE, ODOMETER, CLOSED) VALUES "
             "(12, 'VAN-1', 'Brake noise', '2026-02-01', 1200, 0);"
             "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('28', 'Engine', 1);"
             "INSERT INTO SERVICEITEM (ID, CODE, NAME, CATEGORY, TOTALLABPRICE, TASKTYPE, ACTIVE) "
             "VALUES (1, 'SI_000001', 'Oil change', 'Engine', 80, 1, 1);"
             "INSERT INTO MAINTENANCE (ID, SICODE, SINAME, VEHICLEID, NAME, FREQDAY, FREQODO, "
             "NEXTDATE, NEXTODO, LABORCOST, TASKTYPE, ACTIVE) VALUES (7, 'SI_000001', "
             "'Oil change', 'VAN-1', 'Oil change/Engine (VAN-1)', 180, 15000, '2024-08-28', "
             "57000, 80, 1, 1)");
    }

    // Every row of the tables a prompt or a panel could write, as stored.
    QString stored() {
        Connection db;
        db.open(databaseFile());
        QStringList rows;
        for (const char* table :
             {"ODOREADING", "TIRES", "PART", "PARTINVENTORY", "PARTUSED", "POITEMS", "PARTKITITEM",
              "SERVICE", "EXPENSE", "MAINTENANCE", "MOVEMENT"}) {
            Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            while (st.step()) {
                QStringList values{QString::fromLatin1(table)};
                for (int c = 0; c < st.columnCount(); ++c)
                    values << st.value(c).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }

    int rowWith(const char* grid, const char* text) {
        return rowOf(grid, QString::fromLatin1(text));
    }

    void typeMemo(const char* memo, const QString& text) {
        auto* m = named<QPlainTextEdit>(memo);
        ASSERT_NE(m, nullptr) << memo;
        m->setPlainText(text);
        settle();
    }
};

} // namespace

// Export while a fill-up is being changed or added: the file holds the
// fill-ups as stored, the typing stays on the page unsaved, and Save then
// stores it.
TEST_F(PlainAnswersWindowTest, AnExportWhileARecordIsTypedWritesWhatIsStored) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    clickRow("DBGrid2", 0);
    typeMemo("dbfuelnote", QStringLiteral("typed note"));
    const QString file = folder.file(QStringLiteral("fuel.xlsx"));
    dialogs.expectSaveFile(file);
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Exporting has been successfully finished"));
    click("btnExport2");
    EXPECT_EQ(dialogs.pending(), 0u);
    QString written = workbookTexts(file);
    EXPECT_TRUE(written.contains(QStringLiteral("stored note")));
    EXPECT_FALSE(written.contains(QStringLiteral("typed note")));
    EXPECT_EQ(named<QPlainTextEdit>("dbfuelnote")->toPlainText(), QStringLiteral("typed note"));
    ASSERT_TRUE(enabled("btnSaveFuel"));
    click("btnSaveFuel");
    EXPECT_EQ(query(QStringLiteral("SELECT NOTE FROM FUEL")), QStringLiteral("typed note"));

    // A new fill-up being typed is not in the file either.
    typeFillUp(QStringLiteral("900"), QStringLiteral("25"), QStringLiteral("40"));
    dialogs.expectSaveFile(file);
    dialogs.expectMessage(QStringLiteral("Exporting..."), {}, Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Exporting has been successfully finished"));
    click("btnExport2");
    written = workbookTexts(file);
    EXPECT_TRUE(written.contains(QStringLiteral("typed note")));
    EXPECT_FALSE(written.contains(QStringLiteral(">900<")));
    EXPECT_EQ(editText("dbfuelodometer"), QStringLiteral("900"));
    click("btnSaveFuel");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FUEL"), 2);
    expectNoErrorReport();
}

// The Fuel list exported in either format reads back in a spreadsheet as
// numbers and dates, under whatever locale the desktop has (this test also
// runs under a German one, whose numbers have a decimal comma).
TEST_F(PlainAnswersWindowTest, AnExportHoldsNumbersAndDatesAsASpreadsheetReadsThem) {
    exec("INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, COST, FUELTYPE) VALUES "
         "('VAN-1', '2026-02-07', 1210, 70.5, 101.25, 'Diesel')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    for (const char* name : {"fuel.xlsx", "fuel.xls"}) {
        SCOPED_TRACE(name);
        const QString file = folder.file(QString::fromLatin1(name));
        dialogs.expectSaveFile(file);
        dialogs.expectMessage(QStringLiteral("Exporting..."),
                              QStringLiteral("Exporting has been successfully finished"));
        click("btnExport2");
        EXPECT_EQ(dialogs.pending(), 0u);
        QStringList quantities = workbookColumn(file, QStringLiteral("QUANTITY"));
        quantities.sort();
        EXPECT_EQ(quantities, (QStringList{QStringLiteral("number 20.0"),
                                           QStringLiteral("number 70.5")}));
        QStringList costs = workbookColumn(file, QStringLiteral("COST"));
        costs.sort();
        EXPECT_EQ(costs,
                  (QStringList{QStringLiteral("number 101.25"), QStringLiteral("number 30.0")}));
        QStringList dates = workbookColumn(file, QStringLiteral("DATE"));
        dates.sort();
        EXPECT_EQ(dates, (QStringList{QStringLiteral("date 2026-01-05"),
                                      QStringLiteral("date 2026-02-07")}));
    }
    expectNoErrorReport();
}

// Every prompt that asks for a number or a date, answered with a text that is
// no number, with -1 and left empty. A slip is told plainly (under "User
// input" and the prompt comes back, or in the stock's own words) and Cancel
// then ends the action; nothing is written and the fault report never shows.
TEST_F(PlainAnswersWindowTest, EveryPromptAnswersASlipPlainlyAndWritesNothing) {
    // What follows an answer: the refusal under "User input" and the prompt
    // again (Cancelled), a message of the page's own, or nothing.
    enum class Then { ToldAndAskedAgain, Told, Nothing };
    struct Answer {
        const char* typed;
        Then then;
        const char* caption; // of the message, for Told
    };
    struct Prompt {
        const char* what;
        std::function<void()> open; // the page, and what the user clicks before
        std::function<void()> ask;  // the click that shows the prompt
        const char* caption;
        std::vector<Answer> answers;
        std::function<void()> before; // prompts answered before this one
    };
    const Answer slip{"abc", Then::ToldAndAskedAgain, "User input"};
    const Answer negativeRange{"-1", Then::ToldAndAskedAgain, "User input"};
    const Answer negativeStock{"-1", Then::Told, "Part Module"};
    const auto odometerPage = [this] { clickRibbon("mbtn43"); };
    const auto tirePage = [this] {
        clickRibbon("mbtn33");
        clickRow("DBGrid57", rowWith("DBGrid57", "T1"));
    };
    const auto partPage = [this] {
        clickRibbon("mbtn16");
        clickRow("DBGrid13", rowWith("DBGrid13", "A-1"));
    };
    const auto servicePage = [this] {
        clickRibbon("mbtn38");
        clickRow("DBGrid9", 0);
        showSheet("PageControl4", "TabSheet11");
        click("btnLoadServiceParts");
        clickRow("DBGrid36", 0);
    };
    const auto orderPage = [this](const char* sheet) {
        clickRibbon("mbtn17");
        clickRow("DBGrid26", rowWith("DBGrid26", "PO_000001"));
        showSheet("PageControl3", sheet);
    };
    const auto notePage = [this] {
        clickRibbon("mbtn44");
        clickRow("DBGrid24", 0);
    };
    const Prompt prompts[] = {
        {"Odometer, Add Manually",
         odometerPage,
         [this] { click("btnAddOdometer"); },
         "Odometer Module",
         {slip, negativeRange, {"", Then::Nothing, nullptr}},
         nullptr},
        // Left empty, the mileage counts up to the mount and is stored: the
        // empty answer is asked of the tire page's own test.
        {"Tires, Update Mileage",
         tirePage,
         [this] { click("btnTireMileageUpdate"); },
         "Tire",
         {slip, negativeRange},
         nullptr},
        {"Part, Put in stock",
         partPage,
         [this] { click("btnPutPart"); },
         "Part Module",
         {slip, negativeStock, {"", Then::Told, "Part Module"}},
         nullptr},
        {"Service, add a part",
         servicePage,
         [this] { click("btnAddServiceParts"); },
         "Part Module",
         {slip, negativeStock, {"", Then::Told, "Part Module"}},
         nullptr},
        {"Purchase order, add a part",
         [&] {
             orderPage("TabSheet9");
             click("btnLoadParts");
             clickRow("DBGrid31", 0);
         },
         [this] { click("btnAddtoPO"); },
         "Part Module",
         {slip, negativeRange, {"", Then::Told, "Error"}},
         nullptr},
        {"Purchase order, book in",
         [&] {
             orderPage("TabSheet10");
             clickRow("DBGrid32", 0);
         },
         [this] { click("btnBookinPOPart"); },
         "Part Module",
         {slip, negativeStock, {"", Then::Told, "Part Module"}},
         nullptr},
        {"Part kit, add a part",
         [&] {
             partPage();
             clickRow("DBGrid58", rowWith("DBGrid58", "K-1"));
             clickRow("DBGrid13", rowWith("DBGrid13", "A-1"));
             window->page<PartPage>(u"tab13")->kits()->partkititemPopup();
         },
         [this] {
             window->page<PartPage>(u"tab13")->kits()->addToKitItem()->trigger();
             settle();
         },
         "Part Kit Module",
         {slip, negativeRange, {"", Then::Nothing, nullptr}},
         nullptr},
        // Both left empty make no service: "Missing data".
        {"Note, Create Service: odometer",
         notePage,
         [this] { click("btnCreateService2"); },
         "Task Module",
         {slip, negativeRange},
         nullptr},
        {"Note, Create Service: date",
         notePage,
         [this] { click("btnCreateService2"); },
         "Task Module",
         {slip, {"-1", Then::ToldAndAskedAgain, "User input"}, {"", Then::Told, "Task Module"}},
         [this] { dialogs.expectInput(QString()); }},
    };
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(context->session.working.vehicle, QStringLiteral("VAN-1"));
    for (const Prompt& p : prompts) {
        for (const Answer& a : p.answers) {
            SCOPED_TRACE(std::string(p.what) + ": \"" + a.typed + "\"");
            p.open();
            const QString before = stored();
            const std::size_t shown = dialogs.shown().size();
            if (p.before)
                p.before();
            dialogs.expectInput(QString::fromLatin1(a.typed));
            if (a.then != Then::Nothing)
                dialogs.expectMessage(QString::fromLatin1(a.caption), {});
            if (a.then == Then::ToldAndAskedAgain)
                dialogs.expectInput(std::nullopt);
            p.ask();
            EXPECT_EQ(dialogs.pending(), 0u);
            ASSERT_GT(dialogs.shown().size(), shown);
            EXPECT_EQ(dialogs.shown()[shown].caption, QString::fromLatin1(p.caption));
            if (a.then == Then::ToldAndAskedAgain) {
                // The message names the question and what was typed.
                const QString told = dialogs.shown()[dialogs.shown().size() - 2].text;
                EXPECT_TRUE(told.contains(QString::fromLatin1(a.typed))) << told.toStdString();
            }
            EXPECT_EQ(stored(), before);
            expectNoErrorReport();
        }
    }
}

// The panels that perform a task, schedule one and record a payment read
// their numbers and dates the same way: a slip is told under "User input"
// naming the field, the panel stays open with what was typed, and nothing
// is written; left empty, they say what is missing.
TEST_F(PlainAnswersWindowTest, EveryPanelAnswersASlipPlainlyAndWritesNothing) {
    const auto tasks = [this](const char* panelButton) {
        clickRibbon("mbtn19");
        clickRow("DBGrid34", rowWith("DBGrid34", "SI_000001"));
        click(panelButton);
    };
    const auto recurring = [this] {
        clickRibbon("mbtn39");
        clickRow("DBGrid38", 0);
        click("btnCreateService1");
    };
    const auto payment = [this] {
        clickRibbon("mbtn30");
        showTab("vehiclepage", QStringLiteral("Payment"));
    };
    const struct {
        const char* what;
        std::function<void()> open;
        std::vector<std::pair<const char*, const char*>> typed; // field, text
        const char* ok;
        const char* caption; // of the answer
        const char* close;   // the panel's Cancel; nullptr: none
    } cases[] = {
        {"Perform Task, odometer",
         [&] { tasks("btnCreateService"); },
         {{"edMakeServiceOdometer1", "abc"}},
         "btnCreateServiceOK1",
         "User input",
         "btnCreateServiceCancel1"},
        {"Perform Task, negative odometer",
         [&] { tasks("btnCreateService"); },
         {{"edMakeServiceOdometer1", "-1"}},
         "btnCreateServiceOK1",
         "User input",
         "btnCreateServiceCancel1"},
        {"Perform Task, date",
         [&] { tasks("btnCreateService"); },
         {{"edMakeServiceOdometer1", ""}, {"edMakeServiceDate1", "soon"}},
         "btnCreateServiceOK1",
         "User input",
         "btnCreateServiceCancel1"},
        {"Perform Task, nothing given",
         [&] { tasks("btnCreateService"); },
         {{"edMakeServiceOdometer1", ""}, {"edMakeServiceDate1", ""}},
         "btnCreateServiceOK1",
         "Task Module",
         "btnCreateServiceCancel1"},
        {"Create Recurring Task, days not whole",
         [&] { tasks("btnCreateMaintenance"); },
         {{"edMakePMDay", "1.5"}},
         "btnCreateServiceOK2",
         "User input",
         "btnCreateServiceCancel2"},
        {"Create Recurring Task, days no number",
         [&] { tasks("btnCreateMaintenance"); },
         {{"edMakePMDay", "zehn"}},
         "btnCreateServiceOK2",
         "User input",
         "btnCreateServiceCancel2"},
        {"Create Recurring Task, negative days",
         [&] { tasks("btnCreateMaintenance"); },
         {{"edMakePMDay", "-1"}},
         "btnCreateServiceOK2",
         "User input",
         "btnCreateServiceCancel2"},
        {"Create Recurring Task, no days",
         [&] { tasks("btnCreateMaintenance"); },
         {{"edMakePMDay", "0"}},
         "btnCreateServiceOK2",
         "User input",
         "btnCreateServiceCancel2"},
        {"Create Recurring Task, distance",
         [&] { tasks("btnCreateMaintenance"); },
         {{"edMakePMOdometer", "abc"}},
         "btnCreateServiceOK2",
         "User input",
         "btnCreateServiceCancel2"},
        {"Create Recurring Task, negative distance",
         [&] { tasks("btnCreateMaintenance"); },
         {{"edMakePMOdometer", "-1"}},
         "btnCreateServiceOK2",
         "User input",
         "btnCreateServiceCancel2"},
        {"Create Recurring Task, nothing given",
         [&] { tasks("btnCreateMaintenance"); },
         {},
         "btnCreateServiceOK2",
         "Task Module",
         "btnCreateServiceCancel2"},
        {"Perform Recurring Task, odometer",
         recurring,
         {{"edMakeServiceOdometer", "abc"}},
         "btnCreateServiceOK",
         "User input",
         "btnCreateServiceCancel"},
        {"Perform Recurring Task, negative odometer",
         recurring,
         {{"edMakeServiceOdometer", "-1"}},
         "btnCreateServiceOK",
         "User input",
         "btnCreateServiceCancel"},
        {"Perform Recurring Task, date",
         recurring,
         {{"edMakeServiceDate", "31/02/2026"}},
         "btnCreateServiceOK",
         "User input",
         "btnCreateServiceCancel"},
        {"Vehicle payment, amount",
         payment,
         {{"vehiclepaymentamount", "12,5x"}},
         "btnVehiclePayment",
         "User input",
         nullptr},
        {"Vehicle payment, no amount",
         payment,
         {{"vehiclepaymentamount", ""}},
         "btnVehiclePayment",
         "Error",
         nullptr},
        {"Vehicle payment, date",
         payment,
         {{"vehiclepaymentamount", "12"}, {"vehicletransactiondate", "soon"}},
         "btnVehiclePayment",
         "User input",
         nullptr},
    };
    start(QSize(1280, 768));
    login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        const QString before = stored();
        for (const auto& [field, text] : c.typed)
            type(field, QString::fromLatin1(text));
        dialogs.expectMessage(QString::fromLatin1(c.caption), {});
        click(c.ok);
        EXPECT_EQ(dialogs.pending(), 0u);
        // Told naming the field and the text as typed, which stays.
        for (const auto& [field, text] : c.typed) {
            if (*text && QByteArray(c.caption) == "User input" &&
                dialogs.shown().back().text.contains(QString::fromLatin1(text))) {
                EXPECT_TRUE(
                    dialogs.shown().back().text.contains(fieldCaption(named<QWidget>(field))))
                    << dialogs.shown().back().text.toStdString();
            }
            EXPECT_EQ(editText(field), QString::fromLatin1(text)) << field;
        }
        EXPECT_EQ(stored(), before);
        if (c.close)
            click(c.close);
    }
    expectNoErrorReport();
}
