// Stored reports, the query maker, the SQL page and the table search as the
// user meets them: logged in, opened through the ribbon, in the real window.
#include "app/workarea.h"
#include "core/encode64.h"
#include "data/readonlyquery.h"
#include "reports/sqlpage.h"
#include "support/gridtyping.h"
#include "support/windowtest.h"
#include "ui/statementwatch.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <string>

namespace {

class ReportsWindowTest : public WindowTest {
protected:
    ReportsWindowTest() {
        exec("INSERT INTO PART (PARTNUMBER, NAME, PRICE) VALUES ('P1', 'Engine Oil', 12.5), "
             "('P2', 'OIL FILTER', 8), ('P3', 'Wiper', 20);"
             "INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES "
             "('admin', 'Admin', 'Part prices', 'SELECT NAME, PRICE FROM PART ORDER BY ID', 0),"
             "('anna', 'Anna', 'Anna private', 'SELECT 1', 0),"
             "('anna', 'Anna', 'Cleanup', 'DELETE FROM PART', 1),"
             "('anna', 'Anna', 'Anna public', 'SELECT NAME, PRICE FROM PART', 1);");
    }
    // A user who is no administrator, allowed the four pages, with the
    // rights `rights` (empty: all).
    void addDriver(const char* rights = "") {
        exec("INSERT INTO USERS (USERNAME, ADMINISTRATOR, ACCESSMODULE, ACCESSLEVEL) "
             "VALUES ('driver', 0, ',3,15,25,45,', '')");
        Connection db;
        db.open(databaseFile());
        Statement st = db.prepare(
            QStringLiteral("UPDATE USERS SET PASSWORD=?, ACCESSLEVEL=? WHERE USERNAME='driver'"));
        st.bind(1, Value(Encode64(QStringLiteral("old"))));
        st.bind(2, Value(QString::fromLatin1(rights)));
        st.step();
    }
    // Every row of `table` with every value, as the file holds them.
    QString dump(const char* table) {
        Connection db;
        db.open(databaseFile());
        Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        QStringList rows;
        while (st.step()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << (st.value(c).isNull() ? QStringLiteral("<null>")
                                                : st.value(c).toString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }
    // A cell of the SQL page's grid edited as the user types it: F2, the
    // text, Enter.
    void editCell(int row, int column, const QString& text) {
        auto* grid = named<QTableView>("DBGrid5");
        ASSERT_FALSE(gridtyping::typeInto(*grid, row, column, text, gridtyping::Open::F2,
                                          gridtyping::End::Enter)
                         .isNull())
            << "no editor opened";
        EXPECT_EQ(grid->model()->index(row, column).data().toString(), text);
    }
    QStringList listed(const char* grid, int column) {
        auto* view = named<QTableView>(grid);
        QStringList names;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            names << view->model()->index(r, column).data().toString();
        return names;
    }
    int rowOf(const char* grid, int column, const QString& text) {
        return static_cast<int>(listed(grid, column).indexOf(text));
    }
    void setMemo(const char* name, const QString& text) {
        auto* memo = named<QPlainTextEdit>(name);
        ASSERT_NE(memo, nullptr) << name;
        memo->setPlainText(text);
    }
    // A plain refusal as the user reads it, with the engine's own words.
    QString refusal(const char* textId, const char* engine) const {
        return context->texts.text(textId).arg(QString::fromLatin1(engine));
    }
    QString parts() { return query(QStringLiteral("SELECT GROUP_CONCAT(NAME, '|') FROM PART")); }
    // The background a grid draws at the top left of a cell, and whether the
    // cell's text is bold.
    QColor drawnBackground(const char* grid, int row, int column) {
        auto* view = named<QTableView>(grid);
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return view->viewport()->grab().toImage().pixelColor(cell.left() + 4, cell.bottom() - 3);
    }
    void makeCurrent(const char* grid, int row, int column) {
        auto* view = named<QTableView>(grid);
        view->setCurrentIndex(view->model()->index(row, column));
        settle();
    }
};

TEST_F(ReportsWindowTest, AReportRunsIntoTheGridAndIsCharted) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn45");
    // The user's own reports and the public ones.
    EXPECT_EQ(rowsDrawn("DBGrid43"), 3);
    EXPECT_EQ(listed("DBGrid43", 1), (QStringList{"Part prices", "Cleanup", "Anna public"}));
    EXPECT_TRUE(named<QPushButton>("btnRunReport")->isEnabled());
    EXPECT_FALSE(named<QPushButton>("btnCreateGraph")->isEnabled());
    EXPECT_EQ(named<QLabel>("dbrepcreator")->text(), QStringLiteral("Admin"));

    click("btnRunReport");
    EXPECT_EQ(rowsDrawn("DBGrid44"), 3);
    EXPECT_EQ(named<QTableView>("DBGrid44")->model()->index(2, 0).data().toString(),
              QStringLiteral("Wiper"));

    click("btnCreateGraph");
    QChart* chart = named<QChartView>("Chart2")->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QAbstractBarSeries*>(chart->series().first());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->barSets().first()->count(), 3);
    EXPECT_EQ(bars->barSets().first()->at(2), 20.0);
    EXPECT_EQ(chart->title(), QStringLiteral("Part prices"));

    named<QRadioButton>("chartpie")->setChecked(true);
    named<QCheckBox>("showlegend")->setChecked(true);
    click("btnCreateGraph");
    auto* pie = qobject_cast<QPieSeries*>(chart->series().first());
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->count(), 3);
    EXPECT_EQ(pie->slices().at(1)->label(), QStringLiteral("OIL FILTER"));
    EXPECT_TRUE(chart->legend()->isVisible());

    // The chart as a picture.
    const QString picture = folder.file(QStringLiteral("prices"));
    dialogs.expectSaveFile(picture);
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("File has been successfully saved!"));
    click("btnSaveJPG");
    EXPECT_FALSE(QImage(picture + QStringLiteral(".jpg")).isNull());
}

// A chart of a report whose values are texts is the report's matter, not a
// fault of the program: it is told in plain words naming the value.
TEST_F(ReportsWindowTest, AChartOfTextsIsToldInPlainWords) {
    exec("INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES ('admin', 'Admin', "
         "'Part names', 'SELECT PARTNUMBER, NAME FROM PART ORDER BY ID', 0)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn45");
    clickRow("DBGrid43", rowOf("DBGrid43", 1, QStringLiteral("Part names")));
    click("btnRunReport");
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("The chart needs numbers in the second column of the "
                                         "result: \"Engine Oil\" in row 1 is no number!"));
    click("btnCreateGraph");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(context->report.CalledBy().isEmpty());
}

TEST_F(ReportsWindowTest, APublicReportThatDeletesIsRefusedAndChangesNothing) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn45");
    const QString before = parts();
    clickRow("DBGrid43", rowOf("DBGrid43", 1, QStringLiteral("Cleanup")));
    const QString refused = refusal("db_30", "not authorized");
    dialogs.expectMessage(QStringLiteral("User input"), refused);
    click("btnRunReport");
    EXPECT_EQ(parts(), before);
    EXPECT_EQ(named<QTableView>("DBGrid44")->model()->rowCount(), 0);
    // Nor through the export, which reads the report again.
    dialogs.expectMessage(QStringLiteral("User input"), refused);
    auto* exportAction = named<QAction>("MenuItem3");
    ASSERT_NE(exportAction, nullptr);
    exportAction->trigger();
    EXPECT_EQ(parts(), before);
}

TEST_F(ReportsWindowTest, OnlyTheOwnerOrAnAdministratorSavesOrDeletesAReport) {
    addDriver();
    exec("UPDATE REPORT SET USER='driver' WHERE NAME='Anna private'");
    start(QSize(1280, 768));
    login(QStringLiteral("driver"), QStringLiteral("old"));
    clickRibbon("mbtn45");
    EXPECT_EQ(listed("DBGrid43", 1), (QStringList{"Anna private", "Cleanup", "Anna public"}));

    // Another user's public report.
    clickRow("DBGrid43", 2);
    type("dbrepname", QStringLiteral("Taken over"));
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    click("btnSaveReport");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to delete!"));
    click("btnDeleteReport");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM REPORT WHERE NAME='Anna public'")),
              QStringLiteral("1"));

    // The user's own one.
    clickRow("DBGrid43", 0);
    type("dbrepname", QStringLiteral("Mine"));
    click("btnSaveReport");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '/' || MODIFIEDBY FROM REPORT WHERE "
                                   "USER='driver'")),
              QStringLiteral("Mine/driver"));
    clickRow("DBGrid43", rowOf("DBGrid43", 1, QStringLiteral("Mine")));
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteReport");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM REPORT WHERE USER='driver'")),
              QStringLiteral("0"));
}

TEST_F(ReportsWindowTest, TheQueryMakerBuildsTestsChartsAndStoresAReport) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn15");
    EXPECT_FALSE(named<QTableView>("DBGrid1")->isVisible());
    EXPECT_EQ(editText("reportcreated"), QStringLiteral("admin"));
    pick("reportmodule", QStringLiteral("PART"));
    pick("reportxfields", QStringLiteral("NAME"));
    pick("reportyfields", QStringLiteral("PRICE"));
    pick("cond0", QStringLiteral("PRICE"));
    pick("cond1", QStringLiteral(">"));
    named<QComboBox>("cond2")->setEditText(QStringLiteral("9"));
    click("btnCreateQuery");
    EXPECT_EQ(named<QPlainTextEdit>("reportsql")->toPlainText(),
              QStringLiteral("SELECT NAME, PRICE FROM PART\nWHERE PRICE>9\n;"));
    click("btnTestQuery");
    EXPECT_EQ(rowsDrawn("DBGrid1"), 2);
    type("reportname", QStringLiteral("Dear parts"));
    click("btnCreateChart");
    QChart* chart = named<QChartView>("Chart1")->chart();
    ASSERT_EQ(chart->series().size(), 1);
    EXPECT_EQ(
        qobject_cast<QAbstractBarSeries*>(chart->series().first())->barSets().first()->count(), 2);

    dialogs.expectMessage(QStringLiteral("Report module"),
                          QStringLiteral("Would you like to save this report into the database?"),
                          Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Report module"),
                          QStringLiteral("Report has been successfully saved!"));
    click("btnSaveQuery");
    EXPECT_EQ(query(QStringLiteral("SELECT USER || '/' || CREATOR || '/' || SQL FROM REPORT "
                                   "WHERE NAME='Dear parts'")),
              QStringLiteral("admin/admin/SELECT NAME, PRICE FROM PART\nWHERE PRICE>9\n;"));

    // A user without the right to create stores no report, and is asked nothing.
    context->session.UserIsAdmin = false;
    context->session.UserRights = QStringLiteral(",");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to create!"));
    click("btnSaveQuery");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM REPORT WHERE NAME='Dear parts'")),
              QStringLiteral("1"));
}

TEST_F(ReportsWindowTest, TheSearchHidesUsersFromOtherUsersAndBindsItsValue) {
    addDriver();
    start(QSize(1280, 768));
    login(QStringLiteral("driver"), QStringLiteral("old"));
    clickRibbon("btnSearch");
    auto* tables = named<QComboBox>("cbsearchtable");
    EXPECT_EQ(tables->findText(QStringLiteral("USERS")), -1);
    EXPECT_EQ(tables->findText(QStringLiteral("SETTINGS")), -1);
    EXPECT_FALSE(named<QPushButton>("btnTableSearch")->isEnabled());

    pick("cbsearchtable", QStringLiteral("PART"));
    pick("cbsearchcolumn", QStringLiteral("NAME"));
    pick("cbsearchoperator", QStringLiteral("contains"));
    type("edtsearchstring", QStringLiteral("oil"));
    click("btnTableSearch");
    EXPECT_EQ(editText("edtSearchSQL"),
              QStringLiteral("SELECT * FROM PART WHERE NAME LIKE '%oil%'"));
    EXPECT_EQ(rowsDrawn("DBGrid72"), 2);

    // A quote in the value is a part of the value.
    type("edtsearchstring", QStringLiteral("x' OR '1'='1"));
    click("btnTableSearch");
    EXPECT_EQ(rowsDrawn("DBGrid72"), 0);

    // Typed by hand, the hidden table stays hidden.
    type("edtSearchSQL", QStringLiteral("SELECT * FROM USERS"));
    dialogs.expectMessage(QStringLiteral("User input"),
                          refusal("db_30", "access to USERS.ID is prohibited"));
    click("btnSearchQuery");
    EXPECT_EQ(named<QTableView>("DBGrid72")->model()->rowCount(), 0);
}

TEST_F(ReportsWindowTest, TheSqlPageEditsOnlyRowsItFindsByTheirKey) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn3");
    auto* page = named<SqlPage>("tab6");
    ASSERT_NE(page, nullptr);

    setMemo("sqlcommand", QStringLiteral("SELECT ID, NAME, PRICE FROM PART ORDER BY ID"));
    click("btnRunSQL");
    EXPECT_EQ(rowsDrawn("DBGrid5"), 3);
    auto* grid = named<QTableView>("DBGrid5");
    ASSERT_TRUE(grid->model()->flags(grid->model()->index(1, 1)) & Qt::ItemIsEditable);
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(1, 1), QStringLiteral("Oil filter"),
                                       Qt::EditRole));
    click("btnSaveSQL");
    EXPECT_EQ(parts(), QStringLiteral("Engine Oil|Oil filter|Wiper"));

    // Without the key the rows cannot be found: no edits, no deletes.
    setMemo("sqlcommand", QStringLiteral("SELECT NAME, PRICE FROM PART"));
    click("btnRunSQL");
    EXPECT_EQ(rowsDrawn("DBGrid5"), 3);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnDeleteSQL");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PART")), QStringLiteral("3"));

    // Run takes only queries; ExecSQL runs the rest.
    setMemo("sqlcommand", QStringLiteral("UPDATE PART SET PRICE = 0"));
    dialogs.expectMessage(QStringLiteral("User input"), refusal("db_30", "not authorized"));
    click("btnRunSQL");
    EXPECT_EQ(query(QStringLiteral("SELECT SUM(PRICE) FROM PART")), QStringLiteral("40.5"));
    click("btnRunExecSQL");
    EXPECT_EQ(query(QStringLiteral("SELECT SUM(PRICE) FROM PART")), QStringLiteral("0"));

    // Statement files.
    dialogs.expectSaveFile(folder.file(QStringLiteral("q.SQL")));
    click("btnSaveAsSQLCommand");
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("q.SQL.sql"))));
    EXPECT_EQ(named<QLabel>("sqlcom")->text(), folder.file(QStringLiteral("q.SQL.sql")));
    click("btnClearSQL");
    dialogs.expectOpenFile(folder.file(QStringLiteral("q.SQL.sql")));
    click("btnOpenSQLCommand");
    EXPECT_EQ(named<QPlainTextEdit>("sqlcommand")->toPlainText(),
              QStringLiteral("UPDATE PART SET PRICE = 0"));
}

// A user without the rights to save and delete, who may open the SQL page,
// reads no USERS or SETTINGS there and writes nothing through its grid.
TEST_F(ReportsWindowTest, TheSqlPageWritesNothingForAUserWithoutRights) {
    addDriver(",");
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1)");

    // An administrator's result is not shown to the next user.
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn3");
    setMemo("sqlcommand", QStringLiteral("SELECT ID, USERNAME, PASSWORD FROM USERS"));
    click("btnRunSQL");
    EXPECT_GE(rowsDrawn("DBGrid5"), 2);
    clickRibbon("btnLogout");
    login(QStringLiteral("driver"), QStringLiteral("old"));
    // As the login left them (it stores a new hash of the password).
    const QString users = dump("USERS");
    const QString settings = dump("SETTINGS");
    const QString vehicles = dump("VEHICLE");
    clickRibbon("mbtn3");
    EXPECT_EQ(named<QTableView>("DBGrid5")->model(), nullptr);

    const std::pair<const char*, const char*> hidden[] = {
        {"SELECT ID, USERNAME, ADMINISTRATOR, PASSWORD, ACCESSLEVEL FROM USERS",
         "access to USERS.ID is prohibited"},
        {"SELECT * FROM SETTINGS", "access to SETTINGS.PARAMETER is prohibited"},
        {"SELECT ID, IDNAME FROM VEHICLE WHERE IDNAME IN (SELECT PASSWORD FROM users)",
         "access to USERS.PASSWORD is prohibited"},
    };
    for (const auto& [sql, engine] : hidden) {
        setMemo("sqlcommand", QString::fromLatin1(sql));
        dialogs.expectMessage(QStringLiteral("User input"), refusal("db_30", engine));
        click("btnRunSQL");
        EXPECT_EQ(named<QTableView>("DBGrid5")->model(), nullptr) << sql;
    }

    setMemo("sqlcommand", QStringLiteral("SELECT ID, IDNAME FROM VEHICLE ORDER BY ID"));
    click("btnRunSQL");
    ASSERT_EQ(rowsDrawn("DBGrid5"), 2);
    editCell(0, 1, QStringLiteral("STOLEN"));
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    click("btnSaveSQL");
    // Refused before the deletion is asked.
    makeCurrent("DBGrid5", 1, 0);
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to delete!"));
    click("btnDeleteSQL");

    EXPECT_EQ(dump("USERS"), users);
    EXPECT_EQ(dump("SETTINGS"), settings);
    EXPECT_EQ(dump("VEHICLE"), vehicles);
}

// An administrator's edit is written; an edit of a row another user changed
// after the Run is refused, and the file and the grid keep the other user's
// values.
TEST_F(ReportsWindowTest, TheSqlPageRefusesARowAnotherUserChanged) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn3");
    setMemo("sqlcommand", QStringLiteral("SELECT ID, NAME, PRICE FROM PART ORDER BY ID"));
    click("btnRunSQL");
    editCell(0, 1, QStringLiteral("Motor oil"));
    click("btnSaveSQL");
    EXPECT_EQ(parts(), QStringLiteral("Motor oil|OIL FILTER|Wiper"));

    editCell(1, 1, QStringLiteral("Filter"));
    exec("UPDATE PART SET PRICE = 9 WHERE NAME = 'OIL FILTER'");
    dialogs.expectMessage({}, {});
    click("btnSaveSQL");
    EXPECT_EQ(parts(), QStringLiteral("Motor oil|OIL FILTER|Wiper"));
    EXPECT_EQ(query(QStringLiteral("SELECT PRICE FROM PART WHERE NAME = 'OIL FILTER'")),
              QStringLiteral("9"));
    EXPECT_EQ(cell("DBGrid5", 1, 1), QStringLiteral("OIL FILTER"));
    EXPECT_EQ(cell("DBGrid5", 1, 2), QStringLiteral("9"));

    // Nor is a row deleted that another user changed.
    exec("UPDATE PART SET PRICE = 21 WHERE NAME = 'Wiper'");
    makeCurrent("DBGrid5", 2, 0);
    dialogs.expectMessage(QStringLiteral("Record Deletion"),
                          QStringLiteral("Are you sure to delete?"), Dialogs::Yes);
    dialogs.expectMessage({}, {});
    click("btnDeleteSQL");
    EXPECT_EQ(query(QStringLiteral("SELECT PRICE FROM PART WHERE NAME = 'Wiper'")),
              QStringLiteral("21"));
}

// While closed records are frozen, the grid changes no closed row.
TEST_F(ReportsWindowTest, TheSqlPageKeepsFrozenClosedRows) {
    exec("UPDATE SETTINGS SET VALUE = '1' WHERE PARAMETER = 'CLOSEDFROZEN';"
         "INSERT INTO EXPENSE (NAME, CLOSED) VALUES ('Toll', 1), ('Wash', 0);");
    const QString closed = QStringLiteral("SELECT NAME FROM EXPENSE WHERE CLOSED = 1");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn3");
    setMemo("sqlcommand", QStringLiteral("SELECT ID, NAME, CLOSED FROM EXPENSE ORDER BY ID"));
    click("btnRunSQL");
    editCell(0, 1, QStringLiteral("Parking"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnSaveSQL");
    EXPECT_EQ(query(closed), QStringLiteral("Toll"));
    EXPECT_EQ(cell("DBGrid5", 0, 1), QStringLiteral("Toll"));
    // Reopening a closed row (its flag's check box cleared) is a change of it.
    gridtyping::toggle(*named<QTableView>("DBGrid5"), 0, 2);
    EXPECT_EQ(named<QTableView>("DBGrid5")->model()->index(0, 2).data(Qt::CheckStateRole),
              QVariant(Qt::Unchecked));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnSaveSQL");
    makeCurrent("DBGrid5", 0, 0);
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnDeleteSQL");
    EXPECT_EQ(query(closed), QStringLiteral("Toll"));

    editCell(1, 1, QStringLiteral("Car wash"));
    click("btnSaveSQL");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME FROM EXPENSE WHERE CLOSED = 0")),
              QStringLiteral("Car wash"));
}

TEST_F(ReportsWindowTest, ExecSqlNeedsAnAdministrator) {
    addDriver();
    start(QSize(1280, 768));
    login(QStringLiteral("driver"), QStringLiteral("old"));
    clickRibbon("mbtn3");
    setMemo("sqlcommand", QStringLiteral("DELETE FROM PART"));
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    click("btnRunExecSQL");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PART")), QStringLiteral("3"));
}

// The current cell of the SQL result is red; the search result marks the
// whole current row, bold on blue.
TEST_F(ReportsWindowTest, TheResultGridsColourTheirCurrentCellOrRow) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn3");
    setMemo("sqlcommand", QStringLiteral("SELECT NAME, PRICE FROM PART ORDER BY ID"));
    click("btnRunSQL");
    makeCurrent("DBGrid5", 1, 1);
    const QColor red(0xFF, 0, 0);
    EXPECT_EQ(drawnBackground("DBGrid5", 1, 1), red);
    EXPECT_NE(drawnBackground("DBGrid5", 1, 0), red);
    EXPECT_NE(drawnBackground("DBGrid5", 0, 1), red);
    // A new result keeps the colours.
    click("btnRunSQL");
    makeCurrent("DBGrid5", 2, 0);
    EXPECT_EQ(drawnBackground("DBGrid5", 2, 0), red);
    EXPECT_NE(drawnBackground("DBGrid5", 1, 1), red);

    clickRibbon("btnSearch");
    type("edtSearchSQL", QStringLiteral("SELECT NAME, PRICE FROM PART ORDER BY ID"));
    click("btnSearchQuery");
    makeCurrent("DBGrid72", 1, 0);
    const QColor selected(0x00, 0x73, 0xAA);
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(drawnBackground("DBGrid72", 1, column), selected) << column;
        EXPECT_NE(drawnBackground("DBGrid72", 0, column), selected) << column;
    }
    // Moving the current row moves the colours with it.
    makeCurrent("DBGrid72", 2, 1);
    EXPECT_EQ(drawnBackground("DBGrid72", 2, 0), selected);
    EXPECT_NE(drawnBackground("DBGrid72", 1, 0), selected);
}

// A statement that fails leaves an empty result and the page in sight.
TEST_F(ReportsWindowTest, AFailedSearchQueryShowsThePageAreaAgain) {
    start(QSize(1280, 768));
    login();
    clickRibbon("btnSearch");
    type("edtSearchSQL", QStringLiteral("SELECT NAME FROM PART"));
    click("btnSearchQuery");
    EXPECT_EQ(rowsDrawn("DBGrid72"), 3);
    window->workarea->setVisible(false);
    type("edtSearchSQL", QStringLiteral("SELECT * FROM NOSUCHTABLE"));
    dialogs.expectMessage(QStringLiteral("User input"),
                          refusal("db_28", "no such table: NOSUCHTABLE"));
    click("btnSearchQuery");
    EXPECT_TRUE(window->workarea->isVisible());
    EXPECT_EQ(named<QTableView>("DBGrid72")->model()->rowCount(), 0);
}

// A statement the user wrote or stored that the engine will not run is the
// user's to mend: told in plain words with the engine's own message, never
// as the fault report, and nothing is written.
TEST_F(ReportsWindowTest, StatementsTheEngineRefusesAreToldInPlainWords) {
    exec("INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES "
         "('admin', 'Admin', 'Typo', 'SELECT NAME, PRICE FORM PART', 0), "
         "('admin', 'Admin', 'Unknown column', 'SELECT NAME, COLOUR FROM PART', 0)");
    start(QSize(1280, 768));
    login();
    const QString before = dump("PART");

    clickRibbon("mbtn45");
    const struct {
        const char* report;
        const char* engine;
    } reports[] = {{"Typo", "near \"PART\": syntax error"},
                   {"Unknown column", "no such column: COLOUR"}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.report);
        clickRow("DBGrid43", rowOf("DBGrid43", 1, QString::fromLatin1(r.report)));
        dialogs.expectMessage(QStringLiteral("User input"), refusal("db_28", r.engine));
        click("btnRunReport");
        EXPECT_EQ(dialogs.pending(), 0u);
    }

    // The query maker's Test of an edited statement.
    clickRibbon("mbtn15");
    pick("reportmodule", QStringLiteral("PART"));
    pick("reportxfields", QStringLiteral("NAME"));
    pick("reportyfields", QStringLiteral("PRICE"));
    click("btnCreateQuery");
    setMemo("reportsql", QStringLiteral("SELECT NAME, COLOUR FROM PART"));
    dialogs.expectMessage(QStringLiteral("User input"), refusal("db_28", "no such column: COLOUR"));
    click("btnTestQuery");
    EXPECT_EQ(dialogs.pending(), 0u);

    // The SQL page: Run reads only; Exec runs what an administrator typed.
    clickRibbon("mbtn3");
    const struct {
        const char* sql;
        const char* button;
        const char* textId;
        const char* engine;
    } statements[] = {
        {"update PART set PRICE = 0", "btnRunSQL", "db_30", "not authorized"},
        {"DELETE FROM PART", "btnUpdateSQL", "db_30", "not authorized"},
        {"UPDATE PART SET PRIZE = 0", "btnRunExecSQL", "db_28", "no such column: PRIZE"},
        {"SELECT 1; garbage", "btnRunExecSQL", "db_28", "near \"garbage\": syntax error"},
    };
    for (const auto& s : statements) {
        SCOPED_TRACE(s.sql);
        setMemo("sqlcommand", QString::fromLatin1(s.sql));
        dialogs.expectMessage(QStringLiteral("User input"), refusal(s.textId, s.engine));
        click(s.button);
        EXPECT_EQ(dialogs.pending(), 0u);
    }

    // The search page's own statement.
    clickRibbon("btnSearch");
    type("edtSearchSQL", QStringLiteral("SELECT NAME FROM PART WHERE"));
    dialogs.expectMessage(QStringLiteral("User input"), refusal("db_28", "incomplete input"));
    click("btnSearchQuery");

    EXPECT_EQ(dialogs.pending(), 0u);
    expectNoErrorReport();
    EXPECT_EQ(dump("PART"), before);
}

// Saving a report re-reads the list and comes back to the saved row.
TEST_F(ReportsWindowTest, SavingAReportReturnsToItsRow) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn45");
    const int row = rowOf("DBGrid43", 1, QStringLiteral("Anna public"));
    ASSERT_EQ(row, 2);
    clickRow("DBGrid43", row);
    type("dbrepname", QStringLiteral("Prices of all parts"));
    click("btnSaveReport");
    EXPECT_EQ(listed("DBGrid43", 1).value(row), QStringLiteral("Prices of all parts"));
    EXPECT_EQ(named<QTableView>("DBGrid43")->currentIndex().row(), row);
    EXPECT_EQ(editText("dbrepname"), QStringLiteral("Prices of all parts"));
    EXPECT_FALSE(named<QPushButton>("btnSaveReport")->isEnabled());
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM REPORT WHERE NAME='Prices of all parts' "
                                   "AND MODIFIEDBY='admin'")),
              QStringLiteral("1"));
}

} // namespace

namespace {

constexpr char kNeverEnding[] =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c WHERE x < 0";

// Presses Cancel in the window that says a statement runs, once the window
// has handled events for a while meanwhile; counts the ticks of a timer of
// the window's own.
class Canceller {
public:
    Canceller() {
        ticker_.setInterval(20);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            if (++ticks_ < 10)
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(w);
                    progress && progress->objectName() == StatementWatch::kWindow &&
                    progress->isVisible()) {
                    shown_ = true;
                    progress->cancel();
                }
        });
        ticker_.start();
    }
    int ticks() const { return ticks_; }
    bool shown() const { return shown_; }

private:
    QTimer ticker_;
    int ticks_ = 0;
    bool shown_ = false;
};

// A statement that never ends, typed on the SQL page or stored as a report:
// the window keeps answering while it runs and Cancel ends it, quietly.
TEST_F(ReportsWindowTest, ANeverEndingStatementKeepsTheWindowAnsweringAndIsCancelled) {
    exec((std::string("INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES ('admin', "
                      "'Admin', 'Endless', '") +
          kNeverEnding + "', 1)")
             .c_str());
    start(QSize(1280, 768));
    login();
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"the SQL page",
         [this] {
             clickRibbon("mbtn3");
             setMemo("sqlcommand", QString::fromLatin1(kNeverEnding));
             click("btnRunSQL");
         }},
        {"a stored report",
         [this] {
             clickRibbon("mbtn45");
             clickRow("DBGrid43", rowOf("DBGrid43", 1, QStringLiteral("Endless")));
             click("btnRunReport");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canceller canceller;
        c.run();
        EXPECT_TRUE(canceller.shown());
        EXPECT_GE(canceller.ticks(), 10);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(dialogs.shown().empty());
        clickRibbon("mbtn1");
    }
}

// A cell of millions of characters shows its start and a blob its size; a
// result larger than the program holds is refused in plain words.
// The result grids write a real number as the program writes numbers: to
// the decimals of its settings, with its decimal separator, without the
// noise the engine's sum of many amounts carries in its last digits; a count
// stays a whole number and a text as it is.
TEST_F(ReportsWindowTest, ResultGridsWriteSumsAsTheProgramWritesNumbers) {
    constexpr const char* kSums =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100003) "
        "SELECT 'Diesel' AS FUEL, COUNT(*) AS FILLS, SUM(0.1) AS LITRES, SUM(0.1234) AS COST, "
        "1.5 * 4 AS WHOLE FROM n";
    {
        Connection db;
        db.open(databaseFile());
        Statement st = db.prepare(QStringLiteral(
            "INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES ('admin', 'Admin', "
            "'Sums', ?, 0)"));
        st.bind(1, Value(QString::fromLatin1(kSums)));
        st.step();
    }
    start(QSize(1280, 768));
    login();
    const struct {
        char separator;
        const char* decimals;
        const char* shown; // the row, its cells joined by "|"
    } cases[] = {
        {'.', "2", "Diesel|100003|10000.3|12340.37|6"},
        {',', "2", "Diesel|100003|10000,3|12340,37|6"},
        {',', "3", "Diesel|100003|10000,3|12340,37|6"},
        {',', "4", "Diesel|100003|10000,3|12340,3702|6"},
        {'.', "0", "Diesel|100003|10000|12340|6"},
    };
    const auto row = [&](const char* grid) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << cell(grid, 0, c);
        return cells.join(QLatin1Char('|'));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.separator << " " << c.decimals);
        context->formats.DecimalSeparator = QLatin1Char(c.separator);
        clickRibbon("mbtn2");
        type("defdecimal", QString::fromLatin1(c.decimals));
        ASSERT_EQ(context->ini.get(keys::DefaultDecimalValue), QString::fromLatin1(c.decimals));
        const QString shown = QString::fromLatin1(c.shown);

        clickRibbon("mbtn45");
        clickRow("DBGrid43", rowOf("DBGrid43", 1, QStringLiteral("Sums")));
        click("btnRunReport");
        EXPECT_EQ(row("DBGrid44"), shown) << "stored report";

        clickRibbon("mbtn3");
        setMemo("sqlcommand", QString::fromLatin1(kSums));
        click("btnRunSQL");
        EXPECT_EQ(row("DBGrid5"), shown) << "SQL page";
    }
}

TEST_F(ReportsWindowTest, HugeValuesAreShownShortAndAHugeResultIsRefused) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn3");
    setMemo("sqlcommand", QStringLiteral("SELECT zeroblob(40000000) AS B, "
                                         "printf('%.*c', 4000000, 'x') AS T"));
    click("btnRunSQL");
    EXPECT_EQ(cell("DBGrid5", 0, 0), QStringLiteral("(BLOB, 40000000 bytes)"));
    EXPECT_EQ(cell("DBGrid5", 0, 1).size(), 4001);
    EXPECT_TRUE(cell("DBGrid5", 0, 1).startsWith(QStringLiteral("xxxx")));

    setMemo("sqlcommand", QStringLiteral("SELECT zeroblob(300000000)"));
    dialogs.expectMessage(QStringLiteral("Data Management"), context->texts.text("db_22").arg(256));
    click("btnRunSQL");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(named<QTableView>("DBGrid5")->model(), nullptr);
}

} // namespace
