// The grids edited in place, as a user edits them: opened through the
// ribbon after a login, cells typed into through the view's own editor (a
// click and F2, or a double click; Enter, or Tab on to the next cell),
// several cells and rows and a new row, then Save. What the grid draws is
// checked after every cell, what the database holds after the Save.
#include "app/workarea.h"
#include "core/passwordhash.h"
#include "data/dataset.h"
#include "data/dbmodule.h"
#include "data/value.h"
#include "depreciation/depreciationpage.h"
#include "support/gridtyping.h"
#include "support/windowtest.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <functional>
#include <vector>

namespace {

using gridtyping::End;
using gridtyping::Open;

class GridEditWindowTest : public WindowTest {
protected:
    QTableView& grid(const char* name) {
        auto* view = named<QTableView>(name);
        EXPECT_NE(view, nullptr) << name;
        return *view;
    }
    void showList(int type) {
        auto* types = named<QListWidget>("listtypes");
        types->setCurrentRow(type - 1);
        settle();
    }
    void addUser(const char* name, const char* rights) {
        WindowTest::addUser(name, ",22,", rights);
    }
    void logout() {
        window->toolButton(QStringLiteral("btnLogout"))->click();
        settle();
    }
};

// One cell typed into: the text, how the editor is opened and ended, and
// what the cell draws at once (before any Save).
struct Typed {
    int row, column;
    const char* text;
    Open open;
    End end;
    const char* drawn;
};

TEST_F(GridEditWindowTest, EveryEditableGridKeepsEveryEditTypedIntoIt) {
    const struct {
        const char* what;
        const char* setup; // rows the database holds first
        const char* ribbon;
        const char* page;
        std::function<void()> prepare;
        const char* grid;
        int rowsBefore; // the rows drawn once prepared, a new one included
        std::vector<Typed> typed;
        const char* save;
        const char* stored; // a query of what Save must have written
        const char* expected;
    } cases[] = {
        {"the first value of an empty list",
         "DELETE FROM LIST WHERE TYPE = '11'",
         "mbtn13",
         "tab23",
         [this] {
             showList(11);
             click("btnNewListItem");
         },
         "DBGrid21",
         1,
         {{0, 0, "Long haul", Open::F2, End::Enter, "Long haul"}},
         "btnSaveListItem",
         "SELECT GROUP_CONCAT(VALUE || '/' || ACTIVE) FROM LIST WHERE TYPE = '11'",
         "Long haul/1"},
        {"a value added after the stored ones of a list",
         "DELETE FROM LIST WHERE TYPE = '11'; INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES "
         "('11', 'City', 1), ('11', 'Regional', 1)",
         "mbtn13",
         "tab23",
         [this] {
             showList(11);
             click("btnNewListItem");
         },
         "DBGrid21",
         3,
         {{2, 0, "Long haul", Open::DoubleClick, End::Enter, "Long haul"}},
         "btnSaveListItem",
         "SELECT GROUP_CONCAT(VALUE, '|') FROM (SELECT VALUE FROM LIST WHERE TYPE = '11' ORDER "
         "BY ID)",
         "City|Regional|Long haul"},
        {"stored values of a list renamed one after the other",
         "DELETE FROM LIST WHERE TYPE = '11'; INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES "
         "('11', 'City', 1), ('11', 'Regional', 1)",
         "mbtn13",
         "tab23",
         [this] { showList(11); },
         "DBGrid21",
         2,
         {{0, 0, "Town", Open::F2, End::Enter, "Town"},
          {1, 0, "Country", Open::DoubleClick, End::Enter, "Country"}},
         "btnSaveListItem",
         "SELECT GROUP_CONCAT(VALUE, '|') FROM (SELECT VALUE FROM LIST WHERE TYPE = '11' ORDER "
         "BY ID)",
         "Town|Country"},
        {"a new currency ratio typed cell after cell",
         "",
         "mbtn13",
         "tab23",
         [this] { click("btnNewExchange"); },
         "DBGrid23",
         1,
         {{0, 0, "USD", Open::F2, End::Tab, "USD"},
          {0, 1, "EUR", Open::ByTab, End::Tab, "EUR"},
          {0, 2, "0.9", Open::ByTab, End::Tab, "0.9"},
          {0, 3, "bank rate", Open::ByTab, End::Enter, "bank rate"}},
         "btnSaveExchange",
         "SELECT GROUP_CONCAT(CURRENCYFROM || '|' || CURRENCYTO || '|' || RATIO || '|' || NOTE) "
         "FROM EXCHANGE",
         "USD|EUR|0.9|bank rate"},
        {"two stored ratios changed",
         "INSERT INTO EXCHANGE (CURRENCYFROM, CURRENCYTO, RATIO) VALUES ('USD', 'EUR', 0.9), "
         "('GBP', 'EUR', 1.1)",
         "mbtn13",
         "tab23",
         [] {},
         "DBGrid23",
         2,
         {{0, 2, "0.92", Open::DoubleClick, End::Enter, "0.92"},
          {1, 2, "1.15", Open::F2, End::Tab, "1.15"},
          {1, 3, "monthly", Open::ByTab, End::Enter, "monthly"}},
         "btnSaveExchange",
         "SELECT GROUP_CONCAT(RATIO || '/' || IFNULL(NOTE, '-'), '|') FROM (SELECT * FROM "
         "EXCHANGE ORDER BY ID)",
         "0.92/-|1.15/monthly"},
        {"three depreciation rates",
         "",
         "mbtn22",
         "tab34",
         [this] { showTab("pcDepreciation", 1); },
         "DBGrid52",
         20,
         {{0, 3, "0.31", Open::F2, End::Enter, "0.31"},
          {1, 3, "0.32", Open::DoubleClick, End::Enter, "0.32"},
          {2, 3, "0.33", Open::F2, End::Enter, "0.33"}},
         "btnSaveDepreciation",
         "SELECT GROUP_CONCAT(YEAR) FROM (SELECT YEAR FROM DEPRECIATION WHERE DEPRATE IN (0.31, "
         "0.32, 0.33) ORDER BY YEAR)",
         "1,2,3"},
        {"notes of two rows of the SQL page's result",
         "",
         "mbtn3",
         "tab6",
         [this] {
             named<QPlainTextEdit>("sqlcommand")
                 ->setPlainText(QStringLiteral("SELECT ID, NOTE FROM DEPRECIATION WHERE MODELID "
                                               "= 'Low_5.3' ORDER BY YEAR"));
             click("btnRunSQL");
         },
         "DBGrid5",
         20,
         {{0, 1, "first", Open::F2, End::Enter, "first"},
          {1, 1, "second", Open::DoubleClick, End::Enter, "second"}},
         "btnSaveSQL",
         "SELECT GROUP_CONCAT(NOTE, '|') FROM (SELECT NOTE FROM DEPRECIATION WHERE MODELID = "
         "'Low_5.3' AND NOTE IS NOT NULL ORDER BY YEAR)",
         "first|second"},
        // A text wider than its column widens it while the list has the
        // room; the editor stays on its cell and the next cell takes its own.
        {"a long note that widens its column, then another cell",
         "INSERT INTO EXCHANGE (CURRENCYFROM, CURRENCYTO, RATIO) VALUES ('USD', 'EUR', 0.9), "
         "('GBP', 'EUR', 1.1)",
         "mbtn13",
         "tab23",
         [] {},
         "DBGrid23",
         2,
         {{0, 3, "the rate the bank gave on the first working day of the month", Open::F2,
           End::Enter, "the rate the bank gave on the first working day of the month"},
          {1, 2, "1.2", Open::DoubleClick, End::Tab, "1.2"},
          {1, 3, "monthly", Open::ByTab, End::Enter, "monthly"}},
         "btnSaveExchange",
         "SELECT GROUP_CONCAT(RATIO || '/' || IFNULL(NOTE, '-'), '|') FROM (SELECT * FROM "
         "EXCHANGE ORDER BY ID)",
         "0.9/the rate the bank gave on the first working day of the month|1.2/monthly"},
        // A result grid shows a real rounded to the decimals set; what is
        // typed is stored whole.
        {"a real of the SQL page's result typed with more decimals than it shows",
         "",
         "mbtn3",
         "tab6",
         [this] {
             named<QPlainTextEdit>("sqlcommand")
                 ->setPlainText(QStringLiteral("SELECT ID, DEPRATE FROM DEPRECIATION WHERE "
                                               "MODELID = 'Low_5.3' ORDER BY YEAR"));
             click("btnRunSQL");
         },
         "DBGrid5",
         20,
         {{0, 1, "0.123456", Open::F2, End::Enter, "0.12"}},
         "btnSaveSQL",
         "SELECT DEPRATE FROM DEPRECIATION WHERE MODELID = 'Low_5.3' ORDER BY YEAR LIMIT 1",
         "0.123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM EXCHANGE");
        if (*c.setup)
            exec(c.setup);
        openPage(c.ribbon, c.page);
        c.prepare();
        QTableView& view = grid(c.grid);
        ASSERT_EQ(rowsDrawn(c.grid), c.rowsBefore);
        for (const Typed& t : c.typed) {
            SCOPED_TRACE(t.text);
            const QString before =
                gridtyping::typeInto(view, t.row, t.column, decimal(t.text), t.open, t.end);
            ASSERT_FALSE(before.isNull()) << "no editor opened";
            EXPECT_EQ(cell(c.grid, t.row, t.column), decimal(t.drawn));
            // What was typed before stays drawn too.
            for (const Typed& earlier : c.typed) {
                if (&earlier == &t)
                    break;
                EXPECT_EQ(cell(c.grid, earlier.row, earlier.column), decimal(earlier.drawn));
            }
        }
        click(c.save);
        EXPECT_EQ(query(QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected));
        for (const Typed& t : c.typed)
            EXPECT_EQ(cell(c.grid, t.row, t.column), decimal(t.drawn)) << "after Save";
        EXPECT_EQ(dialogs.pending(), 0u);
        window.reset();
        context.reset();
    }
}

// A flag of a list value is a check box the keyboard toggles; the value
// being added starts active.
TEST_F(GridEditWindowTest, AListValuesFlagIsToggledInTheGrid) {
    exec("DELETE FROM LIST WHERE TYPE = '11'; INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES "
         "('11', 'City', 1)");
    openPage("mbtn13", "tab23");
    showList(11);
    QTableView& view = grid("DBGrid21");
    gridtyping::toggle(view, 0, 1);
    EXPECT_EQ(view.model()->index(0, 1).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    click("btnSaveListItem");
    EXPECT_EQ(query(QStringLiteral("SELECT ACTIVE FROM LIST WHERE VALUE = 'City'")),
              QStringLiteral("0"));
    click("btnNewListItem");
    EXPECT_EQ(view.model()->index(1, 1).data(Qt::CheckStateRole), QVariant(Qt::Checked));
}

// A slip of the keyboard in a number cell is told plainly; the cell keeps
// its value and nothing waits to be saved.
TEST_F(GridEditWindowTest, ARateThatIsNoNumberIsToldPlainly) {
    openPage("mbtn22", "tab34");
    showTab("pcDepreciation", 1);
    QTableView& view = grid("DBGrid52");
    const QString before = cell("DBGrid52", 0, 3);
    dialogs.expectMessage(QStringLiteral("User input"),
                          QStringLiteral("Incorrect value in \"Depreciation rate\": \"abc\"! "
                                         "Please use this format: ") +
                              decimal("1234.5"));
    gridtyping::typeInto(view, 0, 3, QStringLiteral("abc"), Open::F2, End::Enter);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(cell("DBGrid52", 0, 3), before);
    EXPECT_EQ(context->db.dataset(u"tblDepreciation").changeCount(), 0);

    // So is a number that is no share of the price a year can lose.
    for (const char* typed : {"-1", "1e308", "1.5"}) {
        SCOPED_TRACE(typed);
        dialogs.expectMessage(
            QStringLiteral("User input"),
            QStringLiteral("The value %1 in \"Depreciation rate\" is out of range! Please give a "
                           "number from 0 to 1.")
                .arg(decimal(typed)));
        gridtyping::typeInto(view, 0, 3, decimal(typed), Open::F2, End::Enter);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(cell("DBGrid52", 0, 3), before);
        EXPECT_EQ(context->db.dataset(u"tblDepreciation").changeCount(), 0);
    }
}

// Rights on the Depreciation page: without the save right a typed rate is
// refused at once and the note cannot be typed; a rate typed by a user who
// may save but left unsaved is dropped at logout, so another user's Save
// stores nothing of it.
TEST_F(GridEditWindowTest, RatesAreTypedOnlyUnderTheSaveRightAndDroppedAtLogout) {
    addUser("viewer", ",N,");
    addUser("keeper", ",S,");
    const QString rates = QStringLiteral("SELECT GROUP_CONCAT(DEPRATE, '|') FROM (SELECT DEPRATE "
                                         "FROM DEPRECIATION ORDER BY ID)");
    const QString stored = query(rates);
    start(QSize(1280, 768));

    login(QStringLiteral("viewer"));
    clickRibbon("mbtn22");
    showTab("pcDepreciation", 1);
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    gridtyping::typeInto(grid("DBGrid52"), 0, 3, decimal("0.5"), Open::F2, End::Enter);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_NE(cell("DBGrid52", 0, 3), decimal("0.5"));
    EXPECT_TRUE(named<QPlainTextEdit>("dbdeprnote")->isReadOnly());
    logout();

    login(QStringLiteral("keeper"));
    clickRibbon("mbtn22");
    showTab("pcDepreciation", 1);
    gridtyping::typeInto(grid("DBGrid52"), 1, 3, decimal("0.6"), Open::F2, End::Enter);
    EXPECT_EQ(cell("DBGrid52", 1, 3), decimal("0.6"));
    EXPECT_FALSE(named<QPlainTextEdit>("dbdeprnote")->isReadOnly());
    dialogs.expectMessage(QStringLiteral("Save"),
                          QStringLiteral("Unsaved data! Do you want to continue without saving "
                                         "and cancel the changes?"),
                          Dialogs::Yes);
    logout();

    login(QStringLiteral("keeper"));
    clickRibbon("mbtn22");
    showTab("pcDepreciation", 1);
    EXPECT_NE(cell("DBGrid52", 1, 3), decimal("0.6"));
    gridtyping::mouse(grid("DBGrid52"), grid("DBGrid52").model()->index(2, 3), false);
    settle();
    click("btnSaveDepreciation");
    EXPECT_EQ(query(rates), stored);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
