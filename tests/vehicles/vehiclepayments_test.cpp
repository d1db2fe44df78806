/*
 * Drives the payments and accessories pages of a vehicle through their widgets and checks the
 * outcome in the database, the open datasets and the dialogs. The fixture seeds its rows first,
 * then opens the datasets, makes TRUCK-1 the current vehicle row and only then opens the page for
 * it; the accessories tests build on that same state. Rows added later with exec() bypass the
 * datasets, so they show only after a fresh read. An expected dialog is queued before the click
 * that raises it, and pending() being 0 afterwards proves that it came up.
 */
#include "vehicles/accessoriespage.h"
#include "vehicles/paymentspage.h"

#include "core/dateformat.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "support/pagetest.h"
#include "ui/widgets/dateedit.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// TRUCK-1 (ID 1) with its purchase and leasing amounts, an insurance and
// earlier payments of each kind; VAN-2 (ID 2) with a purchase payment of its
// own; a dealer, an expense type and an accessory to pick.
class VehiclePaymentsTest : public PageTest {
protected:
    VehiclePaymentsTest() {
        // The IDs are set by hand because the payments below refer to them in SID. VAN-2 has no
        // leasing cost, which gives the empty amount OtherVehicleShowsItsOwnPayments looks for.
        exec("INSERT INTO VEHICLE (ID, IDNAME, ACTIVE, PAYMENTCOST, LEASINGCOST) VALUES "
             "(1, 'TRUCK-1', 1, 1250.5, 300), (2, 'VAN-2', 1, 80, NULL)");
        exec("INSERT INTO PARTNER (NAME, DEALER, ACTIVE) VALUES ('Dealer Co', 1, 1)");
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('9', 'Loan', 1), "
             "('25', 'Roof rack', 1), ('25', 'Tow bar', 1)");
        exec("INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE, INSDATE, PAYMENT) VALUES "
             "('TRUCK-1', 'Allsure', 'POL-7', '2024-03-01', 99.9)");
        // MID tells the kind, 1 for purchase and 2 for leasing, and SID holds the vehicle's ID.
        // 'Tyres' has neither, so it is an ordinary expense that must not appear under a payment
        // kind. No insurance payment is seeded, hence the empty list expected for that kind.
        exec("INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
             "('TRUCK-1', 'Old purchase', 10, 1, 1), ('TRUCK-1', 'Old lease', 20, 2, 1), "
             "('VAN-2', 'Van purchase', 30, 1, 2), ('TRUCK-1', 'Tyres', 40, NULL, NULL)");
        exec("INSERT INTO ACCESSORY (VEHICLEID, ACCESSORY, NOTE, ACTIVE) VALUES "
             "('TRUCK-1', 'Tow bar', 'rear', 1), ('VAN-2', 'Roof rack', '', 1)");
        openProgram({"tblVehicle", "tblInsurance", "tblExpense", "qryPayVehicle", "tblAccessory"});
        // The vehicle row has to be current before the page opens, since the panel's amounts come
        // from that row. Tests that switch to VAN-2 keep the same order.
        selectVehicle(QStringLiteral("TRUCK-1"));
        payments = std::make_unique<PaymentsPage>(*context, shell);
        payments->openFor(QStringLiteral("TRUCK-1"));
    }

    // A helper of its own because GoogleTest's ASSERT macros cannot be used in a constructor. A
    // failed ASSERT leaves only this function, not its caller.
    void selectVehicle(const QString& idName) {
        ASSERT_TRUE(context->db.dataset(u"tblVehicle").locate(u"IDNAME", Value(idName)));
    }
    template <typename W> W* control(QWidget& page, const char* name) const {
        auto* w = page.findChild<W*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, which does not compile in a function that returns a value.
        // The streamed name tells which widget was not found.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return control<QLineEdit>(*payments, name)->text(); }
    // setChecked() signals only a change of state, so choosing the kind that is already chosen
    // does not fill the panel again.
    void choose(const char* radio) { control<QRadioButton>(*payments, radio)->setChecked(true); }
    void click(QWidget& page, const char* name) { control<QPushButton>(page, name)->click(); }
    // NAME of each payment the list shows.
    QStringList listed() const {
        // Reads the dataset rather than the grid; its record count covers just the rows that pass
        // the filter of the chosen kind.
        const Dataset& list = context->db.dataset(u"qryPayVehicle");
        QStringList names;
        for (int r = 0; r < list.recordCount(); ++r)
            names << list.row(r).value(u"NAME").toString();
        return names;
    }
    QString count(const char* where) {
        return query(QStringLiteral("SELECT COUNT(*) FROM EXPENSE WHERE ") +
                     QString::fromUtf8(where));
    }
    // Formats with the program's own settings, so the expected text matches the panel whatever the
    // decimal separator: 1250.5 may read "1250,5".
    QString amount(double value) const { return FloatToStr(value, context->formats); }

    PageShell shell;
    std::unique_ptr<PaymentsPage> payments;
};

// One radio button with what the panel and the list must show after it is chosen.
struct KindCase {
    const char* radio;
    const char* name;
    double amount; // < 0: empty
    const char* reference;
    QDate date;
    QStringList listed;
};

// Purchase comes last because the page opens with it: chosen first, it would be no change and
// would fill nothing.
TEST_F(VehiclePaymentsTest, ChosenKindFillsThePanelAndNarrowsTheListInMemory) {
    const QDate typed(2025, 12, 24);
    const KindCase cases[] = {
        {"paymentleasing", "Leasing", 300, "", typed, {QStringLiteral("Old lease")}},
        {"paymentinsurance", "Insurance", 99.9, "POL-7", QDate(2024, 3, 1), {}},
        {"paymentpurchase", "Purchase price", 1250.5, "", typed, {QStringLiteral("Old purchase")}},
    };
    // A payment written by another program after the list was read: choosing
    // a kind filters what was read and does not read again.
    exec("INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
         "('TRUCK-1', 'Other lease', 5, 2, 1)");
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.radio);
        // Date and reference are set before each choice to tell what the kind overwrites. The date
        // stays for leasing and purchase and becomes the policy's 2024-03-01 for insurance; the
        // reference is replaced each time, if only by an empty text.
        control<DateEdit>(*payments, "vehicletransactiondate")->showDate(typed);
        control<QLineEdit>(*payments, "vehiclereference")->setText(QStringLiteral("typed"));
        choose(c.radio);
        EXPECT_EQ(text("vehicletransactionname"), QString::fromLatin1(c.name));
        EXPECT_EQ(text("vehiclepaymentamount"), amount(c.amount));
        EXPECT_EQ(text("vehiclereference"), QString::fromLatin1(c.reference));
        EXPECT_EQ(control<DateEdit>(*payments, "vehicletransactiondate")->date(typed), c.date);
        // 'Other lease' must be missing under leasing although it matches the kind, because it was
        // not there when the list was read.
        EXPECT_EQ(listed(), c.listed);
    }
}

TEST_F(VehiclePaymentsTest, InsuranceWithoutAnInsuranceRowTakesEmptyAmountAndReference) {
    exec("DELETE FROM INSURANCE");
    // The row was deleted behind the dataset, which would otherwise still offer the policy it has
    // already read.
    context->db.dataset(u"tblInsurance").refresh();
    choose("paymentinsurance");
    EXPECT_EQ(text("vehicletransactionname"), QStringLiteral("Insurance"));
    EXPECT_EQ(text("vehiclepaymentamount"), QString());
    EXPECT_EQ(text("vehiclereference"), QString());
}

// Name and amount are not entered here: they come from the purchase kind the panel opens with.
TEST_F(VehiclePaymentsTest, PaymentIsAClosedExpenseRowFoundAgainByMidAndSid) {
    pickValue(*payments, "vehiclepaymentpaidto", QStringLiteral("Dealer Co"));
    pickValue(*payments, "vehiclepaymenttype", QStringLiteral("Loan"));
    control<QLineEdit>(*payments, "vehiclereference")->setText(QStringLiteral("INV-1"));
    control<QLineEdit>(*payments, "vehiclecomment")->setText(QStringLiteral("first"));
    const int expenses = context->db.dataset(u"tblExpense").recordCount();
    click(*payments, "btnVehiclePayment");
    // In SQL, || gives NULL as soon as one operand is NULL, so this one comparison also proves
    // that each listed column was filled. The "1|1|1" in the result is MID, SID and CLOSED.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT DATE || '|' || VEHICLEID || '|' || NAME || '|' || TOTAL || '|' || "
                  "PAIDTO || '|' || TYPE || '|' || REFERENCE || '|' || NOTE || '|' || MID || '|' "
                  "|| SID || '|' || CLOSED || '|' || CREATEDBY || '|' || CREATEDON || '|' || "
                  "MODIFIEDBY || '|' || MODIFIEDON FROM EXPENSE WHERE NAME='Purchase price'")),
              QStringLiteral("2026-03-05|TRUCK-1|Purchase price|1250.5|Dealer Co|Loan|INV-1|first|"
                             "1|1|1|admin|2026-03-05 07:08:09|admin|2026-03-05 07:08:09"));
    EXPECT_EQ(listed(),
              (QStringList{QStringLiteral("Old purchase"), QStringLiteral("Purchase price")}));
    context->db.announceCommits(); // what follows the handler
    EXPECT_EQ(context->db.LastDataVersion(), context->db.dataVersion());
    // The Expense page's list, out of sight, reads the new row when shown.
    Dataset& costRows = context->db.dataset(u"tblExpense");
    // Both datasets read EXPENSE, but the payment refreshed only the page's own list; this one
    // keeps its old count until refreshIfStale() finds newer data and reads again.
    EXPECT_EQ(costRows.recordCount(), expenses);
    EXPECT_TRUE(costRows.refreshIfStale());
    EXPECT_EQ(costRows.recordCount(), expenses + 1);

    // The panel keeps its texts: a second click records the same payment again.
    click(*payments, "btnVehiclePayment");
    EXPECT_EQ(count("NAME='Purchase price' AND TOTAL=1250.5 AND PAIDTO='Dealer Co' AND MID=1 "
                    "AND SID=1"),
              QStringLiteral("2"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(VehiclePaymentsTest, EmptyCombosAreNullWhileAnEmptyReferenceIsStoredAsText) {
    choose("paymentleasing");
    click(*payments, "btnVehiclePayment");
    // "11121" reads as PAIDTO is NULL (1), TYPE is NULL (1), REFERENCE is an empty text (1), MID 2
    // for leasing and SID 1 for TRUCK-1. A NULL reference would turn the whole result into NULL.
    EXPECT_EQ(query(QStringLiteral("SELECT (PAIDTO IS NULL) || (TYPE IS NULL) || "
                                   "(REFERENCE = '') || MID || SID FROM EXPENSE WHERE "
                                   "NAME='Leasing'")),
              QStringLiteral("11121"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Old lease"), QStringLiteral("Leasing")}));
}

TEST_F(VehiclePaymentsTest, MissingNameOrAmountIsRefused) {
    for (const char* emptied : {"vehicletransactionname", "vehiclepaymentamount"}) {
        SCOPED_TRACE(emptied);
        // Called directly because the purchase radio is already checked. It fills the field
        // emptied in the previous round, so that just one is missing each time.
        payments->paymentpurchaseChange();
        control<QLineEdit>(*payments, emptied)->clear();
        dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Missing data"));
        click(*payments, "btnVehiclePayment");
        EXPECT_EQ(dialogs.pending(), 0u);
        // The one row is the seeded 'Old purchase'.
        EXPECT_EQ(count("MID=1 AND SID=1"), QStringLiteral("1"));
    }
}

TEST_F(VehiclePaymentsTest, MissingRightsStopBeforeAnythingIsWritten) {
    // Each set of rights lacks one letter: without N the payment may not be created, without S it
    // may not be saved.
    const std::pair<const char*, const char*> cases[] = {
        {",S,D,", "You have no right to create!"},
        {",N,D,", "You have no right to save!"},
    };
    for (const auto& [rights, message] : cases) {
        SCOPED_TRACE(rights);
        context->session.UserRights = QString::fromLatin1(rights);
        dialogs.expectMessage(QStringLiteral("Permission checking"), QString::fromLatin1(message));
        click(*payments, "btnVehiclePayment");
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(count("MID=1 AND SID=1"), QStringLiteral("1"));
    }
}

// A slip of the keyboard is told naming the field, not reported as a fault.
TEST_F(VehiclePaymentsTest, AmountThatIsNotANumberIsToldAndLeavesNothingPending) {
    // The entry and the expected message both pass through onThisDesktop(), so they stay in step
    // with each other.
    control<QLineEdit>(*payments, "vehiclepaymentamount")
        ->setText(onThisDesktop(QStringLiteral("12,5x")));
    dialogs.expectMessage(
        QStringLiteral("User input"),
        onThisDesktop(QStringLiteral(
            "Incorrect value in \"Payments (these transactions are transferred into the EXPENSE "
            "module) - Amount of payment\": \"12,5x\"! Please use this format: 1234.5")));
    click(*payments, "btnVehiclePayment");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(context->report.CalledBy().isEmpty());
    EXPECT_TRUE(control<QPushButton>(*payments, "btnVehiclePaymentCancel")->isEnabled());
    const Dataset& expenses = context->db.dataset(u"tblExpense");
    // The refused payment must not stay behind as a half-filled row, or the next successful save
    // would write it too.
    EXPECT_FALSE(expenses.isEditing());
    EXPECT_EQ(expenses.changeCount(), 0);

    // The next good payment writes its own row and nothing else.
    control<QLineEdit>(*payments, "vehiclepaymentamount")->setText(amount(7.25));
    click(*payments, "btnVehiclePayment");
    // Two rows are the seeded 'Old purchase' and the payment of 7.25; a third would be the refused
    // one.
    EXPECT_EQ(count("MID=1 AND SID=1"), QStringLiteral("2"));
    EXPECT_EQ(count("TOTAL=7.25"), QStringLiteral("1"));
}

// The vehicle row is appended but never posted. Choosing a kind must leave the panel as it was,
// and the button must do nothing, without a message.
TEST_F(VehiclePaymentsTest, UnstoredVehicleChoosesAndPaysNothing) {
    Dataset& vehicles = context->db.dataset(u"tblVehicle");
    vehicles.append();
    vehicles.setValue(u"IDNAME", Value(QStringLiteral("NEW-3")));
    // With this name, and the amount filled when the page opened, the missing-data check has
    // nothing to object to, so it is not what stops the payment.
    control<QLineEdit>(*payments, "vehicletransactionname")->setText(QStringLiteral("kept"));
    choose("paymentleasing");
    EXPECT_EQ(text("vehicletransactionname"), QStringLiteral("kept"));
    click(*payments, "btnVehiclePayment");
    EXPECT_EQ(count("NAME='kept'"), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(VehiclePaymentsTest, AddCostMessageConfirmsThePayment) {
    // With the setting left alone a payment succeeds silently, as
    // PaymentIsAClosedExpenseRowFoundAgainByMidAndSid checks.
    context->ini.set(keys::AddCostMessage, true);
    dialogs.expectMessage(QStringLiteral("Cost Management"),
                          QStringLiteral("Additional cost has been successfully added!"));
    click(*payments, "btnVehiclePayment");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(count("MID=1 AND SID=1"), QStringLiteral("2"));
}

TEST_F(VehiclePaymentsTest, ListCancelReadsAgainAndKeepsTheKind) {
    auto* cancel = control<QPushButton>(*payments, "btnVehiclePaymentCancel");
    EXPECT_FALSE(cancel->isEnabled());
    clickGridRow(*payments->grid(), 0);
    EXPECT_TRUE(cancel->isEnabled());
    // One row of each kind: Cancel reads the table again, unlike choosing a kind, yet the purchase
    // filter must still hold back 'Other lease'.
    exec("INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
         "('TRUCK-1', 'Other purchase', 5, 1, 1), ('TRUCK-1', 'Other lease', 5, 2, 1)");
    cancel->click();
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(listed(),
              (QStringList{QStringLiteral("Old purchase"), QStringLiteral("Other purchase")}));
}

TEST_F(VehiclePaymentsTest, ListShowsAmountsWithUpToFourDecimals) {
    control<QLineEdit>(*payments, "vehiclepaymentamount")->setText(amount(12.345678));
    click(*payments, "btnVehiclePayment");
    const QAbstractItemModel* model = payments->grid()->model();
    ASSERT_EQ(model->rowCount(), 2);
    // Column 3 holds the amount. Four decimals are a maximum, not a fixed width: 10 shows as "10",
    // while 12.345678 is rounded to 12.3457.
    EXPECT_EQ(model->data(model->index(0, 3)).toString(), QStringLiteral("10"));
    EXPECT_EQ(model->data(model->index(1, 3)).toString(),
              FormatFloat(QStringLiteral("0.0000"), 12.3457, context->formats));
}

TEST_F(VehiclePaymentsTest, OtherVehicleShowsItsOwnPayments) {
    selectVehicle(QStringLiteral("VAN-2"));
    payments->openFor(QStringLiteral("VAN-2"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Van purchase")});
    EXPECT_EQ(text("vehiclepaymentamount"), amount(80));
    choose("paymentleasing");
    EXPECT_EQ(text("vehiclepaymentamount"), QString());
    EXPECT_TRUE(listed().isEmpty());
}

// ---- accessories -------------------------------------------------------------

class AccessoriesTest : public VehiclePaymentsTest {
protected:
    // The base constructor has already opened tblAccessory and made TRUCK-1 current, so only the
    // page itself is added here.
    AccessoriesTest() {
        accessories = std::make_unique<AccessoriesPage>(*context, shell);
        accessories->openFor(QStringLiteral("TRUCK-1"));
    }
    // One sign per button in the order delete, cancel, refresh, '+' for enabled: "+++" once a row
    // is clicked, "---" when none is being worked on.
    QString buttons() const {
        QString s;
        for (const char* name : {"btnDeleteAccessory", "btnCancelAccessory", "btnRefreshAccessory"})
            s += control<QPushButton>(*accessories, name)->isEnabled() ? QLatin1Char('+')
                                                                       : QLatin1Char('-');
        return s;
    }
    // Reads the stored rows, not the page's dataset, in ID order, as in "Tow bar/rear/1". A row
    // with a NULL in one of the three columns would drop out of the text, because GROUP_CONCAT
    // skips NULL.
    QString accessoryRows() {
        return query(
            QStringLiteral("SELECT GROUP_CONCAT(ACCESSORY || '/' || NOTE || '/' || ACTIVE, "
                           "',') FROM (SELECT * FROM ACCESSORY WHERE "
                           "VEHICLEID='TRUCK-1' ORDER BY ID)"));
    }

    std::unique_ptr<AccessoriesPage> accessories;
};

TEST_F(AccessoriesTest, AddWritesAnActiveRowAtOnce) {
    EXPECT_EQ(accessories->dataset().recordCount(), 1);
    EXPECT_EQ(buttons(), QStringLiteral("---"));
    // Clicking the existing row first shows that Add creates a new row instead of overwriting the
    // current one, and that it switches the buttons off again.
    clickGridRow(*accessories->grid(), 0);
    EXPECT_EQ(buttons(), QStringLiteral("+++"));
    pickValue(*accessories, "dbaccessorylist", QStringLiteral("Roof rack"));
    control<QLineEdit>(*accessories, "dbaccessorynote")->setText(QStringLiteral("black"));
    click(*accessories, "btnAddAccessory");
    EXPECT_EQ(accessoryRows(), QStringLiteral("Tow bar/rear/1,Roof rack/black/1"));
    EXPECT_EQ(accessories->dataset().recordCount(), 2);
    EXPECT_EQ(accessories->dataset().changeCount(), 0);
    EXPECT_EQ(buttons(), QStringLiteral("---"));
}

TEST_F(AccessoriesTest, AddWithoutChoiceOrRightWritesNothing) {
    // With nothing picked, Add returns silently; the missing right is reported only once there is
    // something to save.
    click(*accessories, "btnAddAccessory");
    EXPECT_TRUE(dialogs.shown().empty());

    pickValue(*accessories, "dbaccessorylist", QStringLiteral("Roof rack"));
    context->session.UserRights = QStringLiteral(",N,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    click(*accessories, "btnAddAccessory");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(accessoryRows(), QStringLiteral("Tow bar/rear/1"));
}

TEST_F(AccessoriesTest, DeleteAsksAndRemovesTheRow) {
    clickGridRow(*accessories->grid(), 0);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    click(*accessories, "btnDeleteAccessory");
    EXPECT_EQ(accessoryRows(), QStringLiteral("Tow bar/rear/1"));
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    // The row is not clicked again. A disabled button ignores click(), so this also shows that
    // answering No left the row selected and the button enabled.
    click(*accessories, "btnDeleteAccessory");
    // Counted rather than read with accessoryRows(), since GROUP_CONCAT over no rows gives NULL.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM ACCESSORY WHERE VEHICLEID='TRUCK-1'")),
              QStringLiteral("0"));
    EXPECT_EQ(buttons(), QStringLiteral("---"));
    // The other vehicle's accessory stays.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM ACCESSORY")), QStringLiteral("1"));
}

TEST_F(AccessoriesTest, CancelOfARowRemovedMeanwhileWarns) {
    clickGridRow(*accessories->grid(), 0);
    // Removes the clicked row behind the page, so Cancel cannot find it when it reads again. It
    // was TRUCK-1's only accessory, which leaves the dataset empty.
    exec("DELETE FROM ACCESSORY WHERE VEHICLEID='TRUCK-1'");
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Record visibility changed, so filtering has been "
                                         "disabled!"));
    click(*accessories, "btnCancelAccessory");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(accessories->dataset().isEmpty());
    EXPECT_EQ(buttons(), QStringLiteral("---"));
}

TEST_F(AccessoriesTest, RefreshKeepsTheVehicleRow) {
    // VAN-2 is the second vehicle stored, so a refresh that lost the position and fell back to the
    // first row would be noticed.
    selectVehicle(QStringLiteral("VAN-2"));
    accessories->openFor(QStringLiteral("VAN-2"));
    clickGridRow(*accessories->grid(), 0);
    click(*accessories, "btnRefreshAccessory");
    EXPECT_EQ(context->db.dataset(u"tblVehicle").value(u"IDNAME").toString(),
              QStringLiteral("VAN-2"));
    EXPECT_EQ(accessories->dataset().value(u"ACCESSORY").toString(), QStringLiteral("Roof rack"));
    EXPECT_EQ(buttons(), QStringLiteral("---"));
}

} // namespace
