// The "E" buttons beside the cost fields as the user meets them: the
// exchange dialog converts an amount paid in another currency with the
// stored ratio and "Use" writes it into the record being edited, unsaved.
#include "app/workarea.h"
#include "data/dataset.h"
#include "fuel/fuelpage.h"
#include "support/gridtyping.h"
#include "support/windowtest.h"
#include "ui/exchangedialog.h"

#include <QComboBox>
#include <QLabel>

namespace {

class ExchangeWindowTest : public WindowTest {
protected:
    void SetUp() override {
        // Two ratios for the same pair show which row was taken: 100 USD gives 90.00 by the first
        // and 80.00 by the second. EUR appears as a source only towards HUF, which leaves EUR to
        // USD without a ratio.
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO EXCHANGE (CURRENCYFROM, CURRENCYTO, RATIO, NOTE) VALUES "
             "('USD', 'EUR', 0.9, 'bank rate'), ('USD', 'EUR', 0.8, 'older rate'),"
             "('EUR', 'HUF', 400, NULL)");
    }
    static ExchangeDialog& dialogOf(QObject& shown) {
        auto* d = qobject_cast<ExchangeDialog*>(&shown);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Fills the dialog as a user would and presses Convert. The click runs its handler before
    // returning, so callers can read the result straight away.
    static void convert(ExchangeDialog& d, const QString& paid, const QString& from,
                        const QString& to) {
        d.paidcost->setText(paid);
        d.paidcurrency->setCurrentIndex(d.paidcurrency->findText(from));
        d.convertcurrency->setText(to);
        d.btnexchangeconvert->click();
    }
};

TEST_F(ExchangeWindowTest, FillUpCostTakesTheConvertedAmount) {
    // The stored cost of 60 matches neither 90 nor 80, so an amount that was converted cannot be
    // mistaken for the old one.
    exec("INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, UNITPRICE, COST, FULL) VALUES "
         "('VAN-1', '2026-01-05', 1200, 40, 1.5, 60, 1)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    clickRow("DBGrid2", 0);
    ASSERT_EQ(editText("dbfuelcost"), QStringLiteral("60"));

    // The handler must be registered before the click that opens the dialog, because a modal
    // dialog holds that click until it closes. It works the dialog from inside and returns its
    // result.
    dialogs.expectModal(QStringLiteral("Texchangefrm"), [this](QObject& shown) {
        ExchangeDialog& d = dialogOf(shown);
        // The number tells the opening buttons apart: 1 for btnexchange on the fill-up page, 2 for
        // btnexchange1 on the expense page.
        EXPECT_EQ(d.exchangepos->text(), QStringLiteral("1"));
        EXPECT_EQ(d.convertcurrency->text(), QStringLiteral("EUR")); // DefaultCurrency
        EXPECT_EQ(d.lbresult->text(), QStringLiteral("..."));
        EXPECT_FALSE(d.btnexchangeuse->isEnabled());
        EXPECT_EQ(d.paidcurrency->count(), 2); // USD and EUR, each once

        // A ratio works one way only.
        convert(d, QStringLiteral("100"), QStringLiteral("EUR"), QStringLiteral("USD"));
        EXPECT_EQ(d.lbresult->text(), QStringLiteral("No currency ratio!"));
        // With no ratio there is no amount, and Use stays off, so nothing can reach the cost
        // field.
        EXPECT_TRUE(d.convertcost->text().isEmpty());
        EXPECT_FALSE(d.btnexchangeuse->isEnabled());

        // The first of two rows for the pair is used.
        convert(d, QStringLiteral("100"), QStringLiteral("USD"), QStringLiteral("EUR"));
        EXPECT_EQ(d.lbresult->text(),
                  QStringLiteral("1 USD = ") + decimal("0.9") + QStringLiteral(" EUR"));
        // 100 × 0.9, written with two decimals.
        EXPECT_EQ(d.convertcost->text(), decimal("90.00"));
        EXPECT_EQ(d.exchangenote->text(), QStringLiteral("bank rate"));
        EXPECT_TRUE(d.btnexchangeuse->isEnabled());
        d.btnexchangeuse->click();
        return d.result();
    });
    click("btnexchange");
    // Nothing left pending means the dialog did open and the checks inside the handler ran.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(editText("dbfuelcost"), decimal("90.00"));
    EXPECT_TRUE(named<QPushButton>("btnSaveFuel")->isEnabled());
    // Use fills the field only; the table keeps 60 until the record is saved.
    EXPECT_EQ(query(QStringLiteral("SELECT COST FROM FUEL")), QStringLiteral("60"));
    // The edited row holds the amount the page's Save will store.
    const Dataset& fuel = window->page<FuelPage>(u"tab2")->dataset();
    EXPECT_TRUE(fuel.isEditing());
    EXPECT_EQ(fuel.value(u"COST").toDouble(0), 90);
}

TEST_F(ExchangeWindowTest, ExpenseTotalUnchangedByCancelAndUnsavedAfterUse) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn32");
    ASSERT_EQ(page(), QStringLiteral("tab10"));
    ASSERT_TRUE(named<QPushButton>("btnSaveExpense")->isEnabled()); // a new expense begun
    // A value to lose: Cancel must leave this 5 alone, and Use must later replace it.
    type("dbexpensecost", QStringLiteral("5"));

    dialogs.expectModal(QStringLiteral("Texchangefrm"), [](QObject& shown) {
        ExchangeDialog& d = dialogOf(shown);
        EXPECT_EQ(d.exchangepos->text(), QStringLiteral("2"));
        // The last choice of the paid currency stays; the rest starts anew.
        EXPECT_TRUE(d.paidcost->text().isEmpty());
        // Converted first, so that Cancel has a finished amount to throw away.
        convert(d, QStringLiteral("100"), QStringLiteral("USD"), QStringLiteral("EUR"));
        d.btnexchangecancel->click();
        return d.result();
    });
    click("btnexchange1");
    EXPECT_EQ(editText("dbexpensecost"), QStringLiteral("5"));

    dialogs.expectModal(QStringLiteral("Texchangefrm"), [](QObject& shown) {
        ExchangeDialog& d = dialogOf(shown);
        // USD was chosen in the dialog that was cancelled, so the choice outlives a Cancel. The
        // earlier conversion does not: Use is off again.
        EXPECT_EQ(d.paidcurrency->currentText(), QStringLiteral("USD"));
        EXPECT_FALSE(d.btnexchangeuse->isEnabled());
        // A paid amount that is no number is reported; the dialog stays.
        convert(d, QStringLiteral("ten"), QStringLiteral("USD"), QStringLiteral("EUR"));
        EXPECT_FALSE(d.btnexchangeuse->isEnabled());
        convert(d, QStringLiteral("20"), QStringLiteral("USD"), QStringLiteral("EUR"));
        d.btnexchangeuse->click();
        return d.result();
    });
    // The message comes up while the dialog's handler is still running, at the "ten" conversion,
    // so it too has to be expected before the click.
    dialogs.expectMessage(QString(), QString());
    click("btnexchange1");
    // 20 × 0.9, in place of the typed 5.
    EXPECT_EQ(editText("dbexpensecost"), decimal("18.00"));
    // The new expense exists only in the form; no row has been inserted yet.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM EXPENSE")), QStringLiteral("0"));
    EXPECT_TRUE(named<QPushButton>("btnCancelExpense")->isEnabled());
}

// The ratios themselves are kept on the Variables page.
TEST_F(ExchangeWindowTest, RatiosAreAddedSavedAndDeletedOnTheVariablesPage) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn13");
    // The three seeded rows take indexes 0 to 2, so the row added below is index 3.
    ASSERT_EQ(rowsDrawn("DBGrid23"), 3);
    EXPECT_FALSE(named<QPushButton>("btnSaveExchange")->isEnabled());

    click("btnNewExchange");
    // Delete is off while the new row is unsaved.
    EXPECT_FALSE(named<QPushButton>("btnDeleteExchange")->isEnabled());
    auto* grid = named<QTableView>("DBGrid23");
    ASSERT_EQ(grid->model()->rowCount(), 4);
    // In column order: from, to, ratio, note. The ratio is therefore column 2, which the later
    // edits address.
    const QString cells[] = {QStringLiteral("GBP"), QStringLiteral("EUR"), decimal("1.15"),
                             QStringLiteral("May")};
    // Typed cell after cell: Tab ends one and opens the next.
    for (int c = 0; c < 4; ++c)
        ASSERT_FALSE(gridtyping::typeInto(*grid, 3, c, cells[c],
                                          c == 0 ? gridtyping::Open::F2 : gridtyping::Open::ByTab,
                                          c == 3 ? gridtyping::End::Enter : gridtyping::End::Tab)
                         .isNull())
            << c;
    click("btnSaveExchange");
    // One string checks both columns, since || gives NULL as soon as either side is NULL.
    EXPECT_EQ(query(QStringLiteral("SELECT RATIO || ' ' || NOTE FROM EXCHANGE WHERE "
                                   "CURRENCYFROM='GBP' AND CURRENCYTO='EUR'")),
              QStringLiteral("1.15 May"));

    // Cancel drops an edit not yet saved.
    ASSERT_FALSE(gridtyping::typeInto(*grid, 0, 2, QStringLiteral("2"),
                                      gridtyping::Open::DoubleClick, gridtyping::End::Enter)
                     .isNull());
    // The grid shows the unsaved 2, which proves there is an edit for Cancel to drop.
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("2"));
    click("btnCancelExchange");
    EXPECT_EQ(query(QStringLiteral("SELECT RATIO FROM EXCHANGE WHERE NOTE='bank rate'")),
              QStringLiteral("0.9"));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), decimal("0.9"));

    // A ratio no amount can be converted by is refused naming its field;
    // the stored ratio stays.
    const struct {
        // 0 and -1 break the lower bound and get the "above 0" wording. 1e308 still fits a double
        // but exceeds 1000000000, so its message names the whole range.
        const char* typed;
        const char* message;
    } refused[] = {
        {"0",
         R"(The value 0 in "Currency ratio - Ratio" is out of range! Please give a number above 0.)"},
        {"-1",
         R"(The value -1 in "Currency ratio - Ratio" is out of range! Please give a number above 0.)"},
        {"1e308",
         R"(The value 1e308 in "Currency ratio - Ratio" is out of range! Please give a number from 0 to 1000000000.)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // Expected before typing, because the refusal comes when Enter ends the cell; Save is
        // never pressed in this loop.
        dialogs.expectMessage(QStringLiteral("User input"), QString::fromUtf8(c.message));
        gridtyping::typeInto(*grid, 0, 2, QString::fromLatin1(c.typed),
                             gridtyping::Open::DoubleClick, gridtyping::End::Enter);
        EXPECT_EQ(dialogs.pending(), 0u);
        // Puts the row back to its stored 0.9, so each round starts from the same state.
        click("btnCancelExchange");
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), decimal("0.9"));
    }
    EXPECT_EQ(query(QStringLiteral("SELECT RATIO FROM EXCHANGE WHERE NOTE='bank rate'")),
              QStringLiteral("0.9"));

    // Row 3 is the GBP row saved above.
    clickRow("DBGrid23", 3);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    click("btnDeleteExchange");
    // Answering No keeps all four rows: three seeded and one added.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM EXCHANGE")), QStringLiteral("4"));
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteExchange");
    // Counted by currency, to show that the selected row went and not some other one.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM EXCHANGE WHERE CURRENCYFROM='GBP'")),
              QStringLiteral("0"));
    EXPECT_EQ(rowsDrawn("DBGrid23"), 3);
}

} // namespace
