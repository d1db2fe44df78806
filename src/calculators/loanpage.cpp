/*
 * Lays out the loan form and fills a five-column table with a repayment plan. A click hands
 * calcform::run() the calculation and a callback that empties the table. calculate() checks the
 * three inputs, lets loancalc::annuityPlan() work out the plan, and writes it through addRow(),
 * followed by a row of sums and a row of inputs. The plan lives only in the table and is rebuilt
 * by each calculation.
 */
#include "calculators/loanpage.h"

#include "base/guarded.h"
#include "calculators/calcform.h"
#include "core/dateformat.h"
#include "core/loancalc.h"
#include "core/plausiblevalues.h"
#include "ui/waitcursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

LoanPage::LoanPage(AppContext& app, PageShell& /*shell*/, QWidget* parent)
    : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("tab36"));
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* inputs = new QGridLayout;
    top->addLayout(inputs);
    amountedt = calcform::edit(inputs, 0, "amountedt", "Loan Amount");
    monthsedt = calcform::edit(inputs, 1, "monthsedt", "# of Months");
    interestedt = calcform::edit(inputs, 2, "interestedt", "Interest Rate");
    auto* calc = namedButton(this, "btnCalculateLoan", "Calculate");
    inputs->addWidget(calc, 3, 1);
    top->addStretch();
    top->addWidget(namedButton(this, "btnHome36", "Main"), 0, Qt::AlignTop);
    page->addLayout(top);
    loanview = named<QTableWidget>(this, "loanview");
    loanview->setColumnCount(5);
    loanview->setHorizontalHeaderLabels({QStringLiteral("Payment #"), QStringLiteral("Payment"),
                                         QStringLiteral("Interest"), QStringLiteral("Principal"),
                                         QStringLiteral("Balance")});
    loanview->verticalHeader()->hide();
    loanview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    loanview->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    page->addWidget(loanview, 1);
    connect(calc, &QPushButton::clicked, this, &LoanPage::btnCalculateLoanClick);
}

void LoanPage::btnCalculateLoanClick() {
    calcform::run(
        app_, "btnCalculateLoanClick", [this] { calculate(); },
        [this] { loanview->setRowCount(0); });
}

void LoanPage::addRow(const QStringList& cells) {
    // The row count before the insertion is the index of the new last row: 0 in an empty table.
    // The table takes ownership of the items.
    const int row = loanview->rowCount();
    loanview->insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        loanview->setItem(row, column, new QTableWidgetItem(cells[column]));
}

// The amount and the rate must lie above 0 (the annuity divides by both)
// and within what a loan can be; a plan has one month at least.
void LoanPage::calculate() {
    // With a field not given, this method returns before it touches the table, so it leaves an
    // earlier plan as it was.
    if (!calcform::given(amountedt) || !calcform::given(monthsedt) || !calcform::given(interestedt))
        return;
    WaitCursor wait;
    const double amount = typed::within(fieldCaption(amountedt), calcform::positive(amountedt, app_),
                                        0, plausible::kMostMoney, app_.formats);
    const int months =
        typed::integer(fieldCaption(monthsedt), monthsedt->text(), app_.formats);
    // Both ends are allowed: 1 month passes, 0 is refused with a message that names the field and
    // the range.
    if (months < 1 || months > loancalc::kMostMonths)
        throw typed::outOfRange(fieldCaption(monthsedt), months, 1, loancalc::kMostMonths,
                                app_.formats);
    const double rate =
        typed::within(fieldCaption(interestedt), calcform::positive(interestedt, app_),
                      loancalc::kLowestRate, loancalc::kHighestRate, app_.formats);
    // Cleared only once all the inputs have passed. Without this, addRow() would append the new
    // plan below the old one.
    loanview->setRowCount(0);
    const loancalc::Plan plan = loancalc::annuityPlan(amount, months, rate);
    const auto money = [this](double v) { return calcform::decimal(app_, v); };
    for (const loancalc::Row& r : plan.rows)
        addRow({FloatToStr(r.number, app_.formats), money(r.payment), money(r.interest),
                money(r.principal), money(r.balance)});
    // A sum of balances would mean nothing, so that cell holds a dash.
    addRow({QStringLiteral("SUM"), money(plan.totalPayment), money(plan.totalInterest),
            money(plan.totalPrincipal), QStringLiteral("-")});
    // These cells carry their own labels because they do not belong under the column headings.
    // They show the parsed numbers the plan was made from, not the typed text.
    addRow({QStringLiteral("User Input:"),
            QStringLiteral("Loan Amount:") + FloatToStr(amount, app_.formats),
            QStringLiteral("# of Months:") + FloatToStr(months, app_.formats),
            QStringLiteral("Annual Interest Rate:") + FloatToStr(rate, app_.formats),
            QStringLiteral("Report Created:") + DateToStr(app_.clock().today(), app_.formats)});
}
