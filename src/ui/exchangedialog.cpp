/*
 * Builds and runs the currency conversion dialog. ask() resets the fields, fills the paid
 * currencies from the stored ratios and runs the dialog modally; Convert then looks up a ratio for
 * the chosen pair, shows the result and enables Use. Use accepts the dialog and ask() returns the
 * text of the converted amount; any other ending gives nullopt. Since the dialog is kept for its
 * window, the texts of the last conversion stay in the widgets until the next ask() resets them.
 */
#include "ui/exchangedialog.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/exchange.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "data/statement.h"
#include "ui/widgets/wraplabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kName[] = "Texchangefrm";

// The openers, in the order of their numbers.
constexpr const char* kOpeners[] = {"btnexchange", "btnexchange1", "btnexchange2", "btnexchange3",
                                    "btnexchange6"};

// The object name equals the member's name in each call, so a lookup by name finds the edit.
QLineEdit* edit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

ExchangeDialog::ExchangeDialog(AppContext& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QString::fromLatin1(kName));
    setWindowTitle(QStringLiteral("Exchange"));
    setModal(true);
    // The button pointers are null until this has run, so it must come before the connects.
    buildWidgets();
    connect(btnexchangeconvert, &QPushButton::clicked, this,
            &ExchangeDialog::btnexchangeconvertClick);
    connect(btnexchangeuse, &QPushButton::clicked, this, &ExchangeDialog::btnexchangeuseClick);
    connect(btnexchangecancel, &QPushButton::clicked, this,
            &ExchangeDialog::btnexchangecancelClick);
}

void ExchangeDialog::buildWidgets() {
    auto* paid = new QGroupBox(QStringLiteral("Paid"), this);
    auto* paidGrid = new QGridLayout(paid);
    paidcost = edit("paidcost", paid);
    paidcurrency = new QComboBox(paid);
    paidcurrency->setObjectName(QStringLiteral("paidcurrency"));
    paidGrid->addWidget(new QLabel(QStringLiteral("Cost"), paid), 0, 0);
    paidGrid->addWidget(paidcost, 0, 1);
    paidGrid->addWidget(new QLabel(QStringLiteral("Currency"), paid), 1, 0);
    paidGrid->addWidget(paidcurrency, 1, 1);

    auto* target = new QGroupBox(QStringLiteral("Convert to"), this);
    auto* targetGrid = new QGridLayout(target);
    convertcurrency = edit("convertcurrency", target);
    targetGrid->addWidget(new QLabel(QStringLiteral("Currency"), target), 0, 0);
    targetGrid->addWidget(convertcurrency, 0, 1);

    auto* result = new QGroupBox(QStringLiteral("="), this);
    auto* resultGrid = new QGridLayout(result);
    convertcost = edit("convertcost", result);
    convertcost->setReadOnly(true);
    resultGrid->addWidget(new QLabel(QStringLiteral("Cost"), result), 0, 0);
    resultGrid->addWidget(convertcost, 0, 1);

    lbresult = new QLabel(QStringLiteral("..."), this);
    lbresult->setObjectName(QStringLiteral("lbresult"));
    exchangenote = new WrapLabel(QStringLiteral("..."), this);
    exchangenote->setObjectName(QStringLiteral("exchangenote"));
    exchangepos = edit("exchangepos", this);
    // Keeps the opener's number that ask() stores, out of the user's sight.
    exchangepos->hide();

    btnexchangeconvert = new QPushButton(QStringLiteral("Convert"), this);
    btnexchangeconvert->setObjectName(QStringLiteral("btnexchangeconvert"));
    btnexchangeuse = new QPushButton(QStringLiteral("Use"), this);
    btnexchangeuse->setObjectName(QStringLiteral("btnexchangeuse"));
    btnexchangecancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnexchangecancel->setObjectName(QStringLiteral("btnexchangecancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnexchangeconvert);
    buttons->addWidget(btnexchangeuse);
    buttons->addWidget(btnexchangecancel);

    auto* column = new QVBoxLayout(this);
    column->addWidget(paid);
    column->addWidget(target);
    column->addWidget(result);
    column->addWidget(lbresult);
    column->addWidget(exchangenote);
    column->addWidget(exchangepos);
    column->addLayout(buttons);
    // Holds the dialog at its size hint, so it follows the length of the result and note texts and
    // the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// The window keeps its dialog (and with it the dialog's place) for every
// page that opens one.
ExchangeDialog& ExchangeDialog::of(AppContext& app, QWidget& opener) {
    static const char* const kKept = "exchangeDialog";
    QWidget* window = opener.window();
    // An unset property yields a null pointer, so the cast fails and the dialog is made below. The
    // window is its parent and deletes it, so callers must not. `app` counts only on the call that
    // makes the dialog.
    if (auto* dialog = qobject_cast<ExchangeDialog*>(window->property(kKept).value<QObject*>()))
        return *dialog;
    auto* dialog = new ExchangeDialog(app, window);
    window->setProperty(kKept, QVariant::fromValue<QObject*>(dialog));
    return *dialog;
}

// Counts from 1 along kOpeners, so the array's order fixes the numbers: "btnexchange" gives 1 and
// "btnexchange6", at index 4, gives 5.
int ExchangeDialog::positionOf(const QString& button) {
    for (std::size_t i = 0; i < std::size(kOpeners); ++i) {
        if (button == QLatin1String(kOpeners[i]))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// The paid currencies offered are those of the stored ratios; the last
// choice stays chosen while it is offered.
void ExchangeDialog::offerCurrencies() {
    // Read before clear(), which would lose the choice.
    const QString chosen = paidcurrency->currentText();
    Dataset& ratios = app_.db.dataset(moduledata::tblExchange);
    if (!ratios.isOpen())
        ratios.open(app_.db.connection());
    QStringList items;
    for (int i = 0; i < ratios.recordCount(); ++i) {
        const QString from = ratios.row(i).value(u"CURRENCYFROM").toString();
        // Several ratios can share a paid currency; it is offered once, at the place of its first
        // row.
        if (!from.isEmpty() && !items.contains(from))
            items << from;
    }
    paidcurrency->clear();
    paidcurrency->addItems(items);
    const int at = paidcurrency->findText(chosen);
    // With EUR and USD offered, a former choice of USD gives index 1. If USD is gone the first
    // entry is taken, and an empty list gets -1, which selects nothing.
    paidcurrency->setCurrentIndex(at >= 0 ? at : (items.isEmpty() ? -1 : 0));
}

std::optional<QString> ExchangeDialog::ask(int position) {
    lbresult->setText(QStringLiteral("..."));
    exchangenote->setText(QStringLiteral("..."));
    paidcost->clear();
    convertcost->clear();
    convertcurrency->setText(app_.ini.get(keys::DefaultCurrency));
    // Nothing is converted yet. Use stays off until btnexchangeconvertClick() has found a ratio,
    // so that accepting the dialog has an amount to return.
    btnexchangeuse->setEnabled(false);
    exchangepos->setText(QString::number(position));
    offerCurrencies();
    if (app_.dialogs().modal(*this) != QDialog::Accepted)
        return std::nullopt;
    return convertcost->text();
}

void ExchangeDialog::btnexchangeconvertClick() {
    guarded(app_.report, "btnexchangeconvertClick", [this] {
        const QString from = paidcurrency->currentText();
        const QString to = convertcurrency->text();
        Statement st = app_.db.connection().prepare(
            QStringLiteral("SELECT CURRENCYFROM, CURRENCYTO, RATIO, NOTE FROM EXCHANGE "
                           "WHERE CURRENCYFROM=? AND CURRENCYTO=? ORDER BY ID"));
        // Parameters are counted from 1, the result columns read below from 0.
        st.bind(1, Value(from));
        st.bind(2, Value(to));
        std::vector<exchange::Ratio> ratios;
        while (st.step()) {
            // A row without a ratio cannot convert anything and must not reach findRatio() as a
            // number.
            if (st.value(2).isNull())
                continue;
            ratios.push_back({st.value(0).toString(), st.value(1).toString(),
                              st.value(2).toDouble(0), st.value(3).toString()});
        }
        const std::optional<exchange::Ratio> ratio = exchange::findRatio(ratios, from, to);
        if (!ratio) {
            lbresult->setText(app_.texts.text("msg_69"));
            // An earlier result must not stay usable for a pair without a ratio, so the amount
            // goes and Use is switched off again.
            convertcost->clear();
            exchangenote->clear();
            btnexchangeuse->setEnabled(false);
            return;
        }
        const exchange::Conversion c = exchange::convert(
            *ratio, paidcost->text(), app_.ini.get(keys::DefaultDecimal), app_.formats);
        lbresult->setText(c.ratioLine);
        convertcost->setText(c.amount);
        // Enabled once the amount is in place, because ask() returns that text.
        btnexchangeuse->setEnabled(true);
        exchangenote->setText(c.note);
    });
}

// Ends the modal run in ask() with Accepted, the one outcome that returns an amount.
void ExchangeDialog::btnexchangeuseClick() {
    accept();
}

void ExchangeDialog::btnexchangecancelClick() {
    reject();
}
