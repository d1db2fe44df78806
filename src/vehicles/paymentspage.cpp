/*
 * Drives a payment form and the list of payments below it. openFor loads one vehicle's payments
 * and starts on the purchase kind; choosing another kind refills some of the fields and filters
 * the rows already read. A payment goes from the form into a Payment struct, is written straight
 * through the connection, and the list is then read again to show it. The vehicle is not kept
 * here: each step that needs it asks pageVehicle again, and an id of 0 or less stops it.
 */
#include "vehicles/paymentspage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "ui/datasetmodel.h"
#include "ui/fieldcaption.h"
#include "ui/formtable.h"
#include "ui/lookupfill.h"
#include "ui/recordpage.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "vehicles/vehiclesdatasets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using vehiclepayments::PaymentKind;

namespace {

// The grid's columns, left to right. The titles set in buildWidgets use the same names and number
// them in this order, so TOTAL, at index 3, takes title_22_3. A column added or moved here needs
// its title entry changed as well.
const QStringList kGridFields = {
    QStringLiteral("ID"),        QStringLiteral("DATE"),   QStringLiteral("NAME"),
    QStringLiteral("TOTAL"),     QStringLiteral("PAIDTO"), QStringLiteral("TYPE"),
    QStringLiteral("REFERENCE"), QStringLiteral("CLOSED"),
};

} // namespace

PaymentsPage::PaymentsPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell), list_(app.db.dataset(vehicles::qryPayVehicle)) {
    setObjectName(QStringLiteral("tsPayment"));
    // Must come before the connects, which need the controls to exist. It also checks the purchase
    // radio while nothing listens yet, so no kind is chosen before openFor has read a list.
    buildWidgets();
    // Switching kinds makes two radios emit toggled, one turning off and one turning on. Only the
    // one turning on acts, so the defaults and the filter are applied once per switch.
    connect(paymentpurchase_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            paymentpurchaseChange();
    });
    connect(paymentleasing_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            paymentleasingChange();
    });
    connect(paymentinsurance_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            paymentinsuranceChange();
    });
    connect(btnVehiclePayment_, &QPushButton::clicked, this, &PaymentsPage::btnVehiclePaymentClick);
    connect(btnVehiclePaymentCancel_, &QPushButton::clicked, this,
            &PaymentsPage::btnVehiclePaymentCancelClick);
    connect(grid_, &QTableView::clicked, this, &PaymentsPage::DBGrid22CellClick);
}

// The payment being written: its kind and its fields; the payments made so
// far under it.
void PaymentsPage::buildWidgets() {
    // The last argument of the fields is nullptr because none of them is tied to a dataset column:
    // chooseKind fills them and pay() reads them by hand. The control pointers are used only after
    // form::build has run.
    form::Builder f;
    f.panel(nullptr, "Payments (these transactions are transferred into the EXPENSE module)");
    f.stretch(0);
    f.radio("paymentpurchase", "Purchase price payment").to(paymentpurchase_);
    f.radio("paymentleasing", "Leasing payment").to(paymentleasing_);
    f.radio("paymentinsurance", "Insurance payment").to(paymentinsurance_);
    f.label(nullptr, "(select insurance first on the previous page)");
    f.column();
    f.date("vehicletransactiondate", "Transaction date", nullptr).to(vehicletransactiondate_);
    f.text("vehicletransactionname", "Transaction name *", nullptr).to(vehicletransactionname_);
    f.text("vehiclepaymentamount", "Amount of payment *", nullptr).to(vehiclepaymentamount_);
    f.lookup("vehiclepaymentpaidto", "Paid To (dealer - partner)", nullptr)
        .offers(offers::partners(offers::Dealer))
        .plus("btnadd51")
        .to(vehiclepaymentpaidto_);
    f.lookup("vehiclepaymenttype", "Type", nullptr)
        .offers(offers::list(9))
        .plus("btnadd11")
        .to(vehiclepaymenttype_);
    f.text("vehiclereference", "Reference", nullptr).to(vehiclereference_);
    f.text("vehiclecomment", "Comment", nullptr).to(vehiclecomment_);
    f.button("btnVehiclePayment", "Payment").to(btnVehiclePayment_);
    f.beside().button("btnVehiclePaymentCancel", "Cancel").to(btnVehiclePaymentCancel_);

    auto* page = new QVBoxLayout(this);
    page->addWidget(form::build(f.form(), this, app_.formats, app_.texts));
    paymentpurchase_->setChecked(true);
    vehicletransactiondate_->showDate(app_.clock().today());
    // Cancel has nothing to reload yet. A click in the grid or a payment that fails turns it on.
    btnVehiclePaymentCancel_->setEnabled(false);

    grid_ = named<GridView>(this, "DBGrid22");
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new DatasetModel(list_, app_.formats, grid_);
    model_->setNumberFormat(QStringLiteral("TOTAL"), QStringLiteral("0.####"));
    model_->setFields(kGridFields);
    model_->setColumnTitles(app_.texts, {{"ID", "title_22_0"},
                                         {"DATE", "title_22_1"},
                                         {"NAME", "title_22_2"},
                                         {"TOTAL", "title_22_3"},
                                         {"PAIDTO", "title_22_4"},
                                         {"TYPE", "title_22_5"},
                                         {"REFERENCE", "title_22_6"},
                                         {"CLOSED", "title_22_7"}});
    grid_->setModel(model_);
    page->addWidget(grid_, 1);
}

// The list holds the vehicle's payments of every kind; the kind chosen
// narrows it in memory.
void PaymentsPage::openFor(const QString& vehicleIdName) {
    guarded(app_.report, "openFor", [this, &vehicleIdName] {
        Dataset& list = list_;
        list.close();
        // The name is bound rather than pasted into the statement, so an apostrophe in it cannot
        // break the SQL.
        list.setSql(vehiclepayments::paymentListSql(),
                    {{QStringLiteral(":vehicle"), Value(vehicleIdName)}});
        list.open(app_.db.connection());
        // The grid sees the dataset only through the model, so each reopening, refresh or filter
        // change on this page is followed by a reset.
        model_->reset();
        btnVehiclePaymentCancel_->setEnabled(false);
        loadLists();
        {
            // The handler is called by hand below because setChecked emits nothing when purchase
            // is already selected. When it is not, the blocker keeps the signal from running the
            // handler a second time.
            const QSignalBlocker quiet(paymentpurchase_);
            paymentpurchase_->setChecked(true);
        }
        paymentpurchaseChange();
    });
}

// Has its own guard, so a failure here is reported under this name even when openFor is the
// caller.
void PaymentsPage::loadLists() {
    guarded(app_.report, "LoadVehicleLists", [this] {
        fillLookups(app_, {vehiclepaymentpaidto_, vehiclepaymenttype_});
    });
}

// The three handlers pass their own radio along with the kind, so a direct call while another
// radio is selected changes nothing.
void PaymentsPage::paymentpurchaseChange() {
    guarded(app_.report, "paymentpurchaseChange",
            [this] { chooseKind(PaymentKind::Purchase, paymentpurchase_); });
}

void PaymentsPage::paymentleasingChange() {
    guarded(app_.report, "paymentleasingChange",
            [this] { chooseKind(PaymentKind::Leasing, paymentleasing_); });
}

void PaymentsPage::paymentinsuranceChange() {
    guarded(app_.report, "paymentinsuranceChange",
            [this] { chooseKind(PaymentKind::Insurance, paymentinsurance_); });
}

void PaymentsPage::chooseKind(PaymentKind kind, QRadioButton* radio) {
    const vehiclepayments::PageVehicle vehicle = vehiclepayments::pageVehicle(app_.db);
    if (vehicle.id <= 0 || !radio->isChecked())
        return;
    // The defaults replace whatever was typed as name, amount and reference. Paid-to, type and
    // comment are left alone, and the date changes only when the kind supplies one.
    const vehiclepayments::KindDefaults d =
        vehiclepayments::kindDefaults(kind, app_.db, app_.formats);
    vehicletransactionname_->setText(app_.texts.text(d.nameTextId));
    vehiclepaymentamount_->setText(d.amount);
    vehiclereference_->setText(d.reference);
    if (d.date)
        vehicletransactiondate_->showDate(*d.date);

    Dataset& list = list_;
    list.clearFilter();
    // The statement picked the rows by the vehicle's name; this filter works by kind and numeric
    // id. No query is run, so payments stored since the last read do not appear through a change
    // of kind.
    vehiclepayments::KindFilter f = vehiclepayments::kindFilter(kind, vehicle.id);
    list.setFilter(std::move(f.filter), f.description);
    model_->reset();
}

// Purchase is the fallback when neither of the other two radios is checked.
PaymentKind PaymentsPage::selectedKind() const {
    if (paymentleasing_->isChecked())
        return PaymentKind::Leasing;
    if (paymentinsurance_->isChecked())
        return PaymentKind::Insurance;
    return PaymentKind::Purchase;
}

void PaymentsPage::btnVehiclePaymentClick() {
    // A false result means that pay() failed, and Cancel then lets the user reload the list. A
    // missing right, an unstored vehicle or an empty field makes pay() return normally, so Cancel
    // stays as it was.
    if (!guarded(app_.report, "btnVehiclePaymentClick", [this] { pay(); }))
        btnVehiclePaymentCancel_->setEnabled(true);
}

// A payment is a new cost row: it needs the rights to create and to save.
void PaymentsPage::pay() {
    if (!app_.rightGranted('N', "msg_25") || !app_.rightGranted('S', "msg_26"))
        return;
    const vehiclepayments::PageVehicle vehicle = vehiclepayments::pageVehicle(app_.db);
    if (vehicle.id <= 0)
        return;
    if (vehicletransactionname_->text().isEmpty() || vehiclepaymentamount_->text().isEmpty()) {
        app_.dialogs().showMessage(app_.texts, "msg_1", "msg_37", Dialogs::Kind::Error,
                                   Dialogs::Ok);
        return;
    }
    // Read before anything is begun: a slip is told naming the field.
    typed::number(fieldCaption(vehiclepaymentamount_), vehiclepaymentamount_->text(), app_.formats);
    // The number read above serves only as a check and its result is dropped. The amount travels
    // as the typed text, and recordPayment receives the same formats to read it with.
    vehiclepayments::Payment payment;
    payment.kind = selectedKind();
    payment.date = vehicletransactiondate_->typedDate(app_.clock().today());
    payment.vehicleIdName = vehicle.idName;
    payment.vehicleId = vehicle.id;
    payment.name = vehicletransactionname_->text();
    payment.amount = vehiclepaymentamount_->text();
    payment.paidTo = vehiclepaymentpaidto_->value();
    payment.type = vehiclepaymenttype_->value();
    payment.reference = vehiclereference_->text();
    payment.note = vehiclecomment_->text();
    vehiclepayments::recordPayment(app_.db.connection(), payment, app_.formats,
                                   {app_.session.StatusUser, app_.clock().now()});

    Dataset& list = list_;
    // The row was written past this dataset, so the list must be read again to show it. A failure
    // here comes after recordPayment has returned, and it too turns Cancel on.
    if (list.isOpen())
        list.refresh();
    model_->reset();
    if (app_.ini.get(keys::AddCostMessage))
        app_.dialogs().showMessage(app_.texts, "msg_73", "msg_74", Dialogs::Kind::Information,
                                   Dialogs::Ok);
}

void PaymentsPage::btnVehiclePaymentCancelClick() {
    guarded(app_.report, "btnVehiclePaymentCancelClick", [this] {
        Dataset& list = list_;
        // Drops the sort order, then reopens with the statement and vehicle that openFor set. The
        // form's fields are not touched.
        list.setSort({});
        list.close();
        list.open(app_.db.connection());
        model_->reset();
        // Reached only when the reload succeeded; after a failure the button stays on for another
        // try.
        btnVehiclePaymentCancel_->setEnabled(false);
    });
}

void PaymentsPage::DBGrid22CellClick() {
    guarded(app_.report, "DBGrid22CellClick", [this] {
        // The stored vehicle decides, not the row clicked.
        btnVehiclePaymentCancel_->setEnabled(vehiclepayments::pageVehicle(app_.db).id > 0);
    });
}
