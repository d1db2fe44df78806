/*
 * Shows purchase orders as a form over a list, with the selected order's lines in a panel beside
 * it. RecordPage drives the record handling from a declaration built here, and its hooks (row
 * selected, new record, after save, delete, cancel or refresh) pass the current order to the lines
 * panel so that both show the same one. An order ID of 0 stands for "no stored order" throughout.
 * Form controls are looked up by object name, so the names in the form description, the
 * declaration and the handlers must agree. Cost and supplier handlers read the text on screen and
 * write their results to the current row as edits.
 */
#include "purchasing/purchaseorderpage.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "purchasing/purchaseorders.h"
#include "purchasing/purchasingdatasets.h"
#include "purchasing/purchasinggrids.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Called while the base class is being constructed, before lines_ or any widget exists, so it may
// do no more than fill in and return a value.
RecordPage::Declaration PurchaseOrderPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab26");
    d.dataset = &purchasing::tblPurchaseOrder;
    d.firstButton = QStringLiteral("btnFirst15");
    d.lastButton = QStringLiteral("btnLast15");
    d.exportButton = QStringLiteral("btnExport16");
    d.record = QStringLiteral("PO");
    d.grid = QStringLiteral("DBGrid26");
    d.list = recordlist::kMainRecords;
    d.sortRule = &kPurchaseOrderSort;
    d.colourRule = &kPurchaseOrderColours;
    // The same eleven fields appear in columnTitles below, numbered 0 to 10; a field added to one
    // list needs its entry in the other.
    for (const char* column : {"ID", "POID", "OVERALLPO", "POUSERID", "SUPPLIER", "PURCHASER",
                               "PURCHASEDATE", "COST", "EXPECTEDDATE", "SITE", "STATUS"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {
        {"ID", "title_26_0"},           {"POID", "title_26_1"},     {"OVERALLPO", "title_26_2"},
        {"POUSERID", "title_26_3"},     {"SUPPLIER", "title_26_4"}, {"PURCHASER", "title_26_5"},
        {"PURCHASEDATE", "title_26_6"}, {"COST", "title_26_7"},     {"EXPECTEDDATE", "title_26_8"},
        {"SITE", "title_26_9"},         {"STATUS", "title_26_10"}};
    d.editHandler = QStringLiteral("dbpoidChange");
    d.gridHandler = QStringLiteral("DBGrid26CellClick");
    d.homeButton = QStringLiteral("btnHome22");
    d.listLoader = QStringLiteral("LoadPurchaseOrderLists");
    d.subTabs = QStringLiteral("popages");
    d.filter = RecordDeclaration::numberedFilter(10, "CLOSED", FilterScope::Site);
    d.keysRequired = true;
    d.site = SiteBinding::Current;
    d.recordCode = RecordPage::RecordCode{QStringLiteral("POID"), &keys::POPrefix};
    return d;
}

namespace {

// Left: who ordered what from whom; right: the costs, the other data, the
// site and the closure on tabs.
form::Form purchaseOrderForm() {
    form::Builder f;
    f.panel("gbpodetails", "Purchase Order");
    f.text("dbpoid", "Purchase Order ID", "POID").key();
    f.text("dbpouserid", "Purchase Order User ID", "POUSERID");
    f.date("dbpopurchasedate", "Purchase date", "PURCHASEDATE").key();
    f.lookup("dbpopurchaser", "Purchaser", "PURCHASER")
        .offers(offers::people(offers::Purchaser))
        .plus("btnadd77")
        .key();
    f.lookup("dbposupplier", "Supplier", "SUPPLIER")
        .offers(offers::partners(offers::Dealer))
        .plus("btnadd78")
        .key();
    // supplierChanged() writes to this control by name when another supplier is chosen.
    f.text("overallpono", "Overall PO. no.", "OVERALLPO");
    f.column();
    // "popages" is the name the declaration gives in subTabs; the two must stay the same.
    f.subTab("TabSheet32", "Costs", "popages");
    // calculate() finds these amounts and tick boxes by object name, which the compiler can't
    // check. After renaming a tick box on one side only, ticked() would report it as unticked and
    // the calculation would go on without it.
    f.text("dbponet", "Sum of Part Price Net", "NET");
    f.beside().check("dbpotaxable1", "taxable", "TAXABLE1").hint("taxable");
    f.text("dbpodiscount", "Discount", "DISCOUNT");
    f.beside().check("dbpotaxable2", "taxable", "TAXABLE2").hint("taxable");
    f.text("dbpoothercost", "Other cost", "OTHERCOST");
    f.beside().check("dbpotaxable3", "taxable", "TAXABLE3").hint("taxable");
    f.text("dbpofreight", "Freight", "FREIGHT");
    f.beside().check("dbpotaxable4", "taxable", "TAXABLE4").hint("taxable");
    f.column();
    f.text("dbpotax", "Tax", "TAXVALUE");
    f.text("dbpototalcost", "Total cost", "COST");
    f.beside().button("btncalcpocost", "=").hint("Tax and total cost");
    f.lookup("dbpoaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd94");
    f.subTab("TabSheet34", "Others");
    f.date("dbpoexpecteddate", "Expected date", "EXPECTEDDATE");
    f.text("dbpoinvoiceid", "Invoice ID", "INVOICEID");
    f.lookup("dbpostatus", "Status", "STATUS").offers(offers::list(26)).plus("btnadd34");
    f.column();
    f.memo("dbponote", "Note", "NOTE", 3);
    f.subTab("TabSheet38", "Site");
    f.lookup("dbposite", "Site", "SITE").offers(offers::sites);
    f.subTab("TabSheet33", "Closure");
    f.date("dbpoclosingdate", "Closing date", "CLOSEDATE");
    f.check("dbpoclosed", "Closed", "CLOSED");
    return f.form();
}

} // namespace

PurchaseOrderPage::PurchaseOrderPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // Has to come first: the button connected below is created by the form, and lines_ is set here
    // too.
    buildWidgets();
    // At most four decimals are shown and trailing zeros are dropped, so 12.5000 appears as 12.5.
    model()->setNumberFormat(QStringLiteral("COST"), QStringLiteral("0.####"));
    connect(button(QStringLiteral("btncalcpocost")), &QPushButton::clicked, this,
            &PurchaseOrderPage::btncalcpocostClick);
    connect(&binder(), &FieldBinder::edited, this, [this](const QString& control) {
        if (control == u"dbposupplier")
            dbposupplierChange();
    });
}

// The form over the order list, the lines panel beside the list.
void PurchaseOrderPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar());
    const form::Form form = purchaseOrderForm();
    QWidget* body = form::build(form, this, app_.formats, app_.texts);
    pagelayout::addForm(column, body);
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);
    auto* grid = named<GridView>(this, "DBGrid26");
    // The list is for selecting only; values are changed through the form.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    pagelayout::addGrid(row, grid);
    // The panel gets two callbacks instead of a copy of the order: one asks which order is current
    // at the moment of the call, the other selects it again after the panel has changed something.
    lines_ = new PurchaseOrderLines(
        app_, shell_, [this] { return selectedOrder(); }, [this] { DBGrid26CellClick(); }, this);
    row->addWidget(lines_, 1);
    // Comes last, when the form's controls, the grid and lines_ all exist.
    attachForm(form);
}

// Gives 0 for a closed or empty list, for a row still being inserted and for an ID without a
// value. Callers therefore test for an ID above 0 before they touch stored lines.
std::int64_t PurchaseOrderPage::orderId() const {
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty() || ds.state() == Dataset::State::Insert)
        return 0;
    return ds.value(u"ID").toInt64(0);
}

PurchaseOrderLines::SelectedOrder PurchaseOrderPage::selectedOrder() const {
    PurchaseOrderLines::SelectedOrder order;
    order.id = orderId();
    // For a new or missing order the code stays empty and closed stays false, whatever the row
    // holds.
    if (order.id > 0) {
        order.poid = dataset().value(u"POID").toString();
        order.closed = dataset().value(u"CLOSED").isTrue();
    }
    return order;
}

bool PurchaseOrderPage::hasPendingEdits() const {
    return RecordPage::hasPendingEdits() || lines_->hasPendingEdits();
}

// Returns what the control shows, which calculate() and supplierChanged() use in place of the
// field's value.
QString PurchaseOrderPage::controlText(const char* control) const {
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
}

// A name that matches no tick box counts as unticked.
bool PurchaseOrderPage::ticked(const char* control) const {
    const auto* box = findChild<QCheckBox*>(QString::fromLatin1(control));
    return box && box->isChecked();
}

// ---- lists and the order selection ---------------------------------------

void PurchaseOrderPage::LoadPurchaseOrderLists() {
    guardedRun(QStringLiteral("LoadPurchaseOrderLists"), [this] { loadLists(); });
}

void PurchaseOrderPage::ClosePurchaseOrderParts() {
    lines_->closeParts();
}

// A click in the list and the lines panel's request to select the order again both take this path.
void PurchaseOrderPage::DBGrid26CellClick() {
    gridCellClick();
}

// A new order has no lines yet.
void PurchaseOrderPage::fillNewRecord() {
    RecordPage::fillNewRecord();
    // Otherwise the lines of the order selected before would stay listed beside the new one.
    lines_->showOrder(std::nullopt);
}

// Without a stored order the lines list shows nothing.
void PurchaseOrderPage::selectRow() {
    RecordPage::selectRow();
    // While an order is being created, fillNewRecord() has already emptied the panel.
    if (!creating() && orderId() < 1)
        lines_->showOrder(std::nullopt);
}

// Passes an order even if its ID is 0, unlike followOrder(), which turns that case into "no
// order".
void PurchaseOrderPage::onRowSelected() {
    lines_->showOrder(selectedOrder());
}

// Brings the panel in line with whichever row is current after an operation. If the last order was
// deleted, the list is empty, orderId() gives 0 and the panel is emptied. An order being created
// is left alone.
void PurchaseOrderPage::followOrder() {
    if (creating())
        return;
    const PurchaseOrderLines::SelectedOrder order = selectedOrder();
    // The order is wrapped in an optional because the two branches of the conditional need a
    // common type.
    lines_->showOrder(order.id > 0 ? std::optional(order) : std::nullopt);
}

// The first save gives a new order its ID, and only then can the panel list lines for it.
void PurchaseOrderPage::afterSave() {
    followOrder();
}

void PurchaseOrderPage::afterDelete() {
    followOrder();
}

// Cancelling a new order leaves the panel empty from fillNewRecord(), so it is filled again for
// the row now current.
void PurchaseOrderPage::afterCancel() {
    followOrder();
}

void PurchaseOrderPage::afterRefresh() {
    followOrder();
}

// ---- deletion --------------------------------------------------------------

// An order whose lines would stay behind without it, ordered parts still to
// be booked in among them, is kept: its lines go first.
void PurchaseOrderPage::btnDeleteClick() {
    bool go = true;
    guardedRun(QStringLiteral("btnDeletePOClick"), [this, &go] {
        const std::int64_t id = orderId();
        // This return leaves only the lambda. With no stored order, no 'D' right or no lines, go
        // stays true and RecordPage handles the click; the database is asked only when the first
        // two tests pass.
        if (id < 1 || !app_.session.HasRight('D') ||
            !purchaseorders::orderHasLines(app_.db.connection(), id))
            return;
        // Set before the message, so the base class's deletion is not started once lines have been
        // found.
        go = false;
        app_.dialogs().showMessage(app_.texts, "msg_15", "db_10", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    });
    if (go)
        RecordPage::btnDeleteClick();
}

// A line added meanwhile (by another copy of the program) keeps the order.
void PurchaseOrderPage::storeDeletion() {
    Connection& db = app_.db.connection();
    Transaction transaction(db);
    // Checked inside the transaction that deletes, and before deleteRecord(), because afterwards
    // orderId() would no longer name this order. When it throws, the row has not been touched.
    if (purchaseorders::orderHasLines(db, orderId()))
        throw EDatabaseError(app_.texts.text("db_10"));
    dataset().deleteRecord();
    dataset().applyUpdates(db);
    transaction.commit();
}

// ---- the supplier's overall order number ---------------------------------

void PurchaseOrderPage::dbposupplierChange() {
    guardedRun(QStringLiteral("dbposupplierChange"), [this] { supplierChanged(); });
}

void PurchaseOrderPage::supplierChanged() {
    // setField() would start an edit by itself, so without this test a supplier text changing
    // outside an edit would mark the order as changed.
    if (!dataset().isOpen() || !dataset().isEditing())
        return;
    const QString overall =
        purchaseorders::supplierOverallPo(app_.db.connection(), controlText("dbposupplier"));
    // A supplier without an overall number stores null and clears the control, so the former
    // supplier's number doesn't stay.
    setField("overallpono", "OVERALLPO", overall.isEmpty() ? Value() : Value(overall), overall);
}

// ---- the calculator -------------------------------------------------------

void PurchaseOrderPage::btncalcpocostClick() {
    guardedRun(QStringLiteral("btncalcpocostClick"), [this] { calculate(); });
}

// A computed value is an edit of the row like a typed one: Cancel, and Save
// for a stored order, become available.
void PurchaseOrderPage::setField(const char* control, const char* field, const Value& value,
                                 const QString& text) {
    Dataset& ds = dataset();
    // The row must be in edit or insert state before a value is set; a new order is already, a
    // stored one may not be.
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(QString::fromLatin1(field), value);
    button(QStringLiteral("btnCancelPO"))->setEnabled(true);
    if (ds.value(u"ID").toInt64(0) > 0)
        button(QStringLiteral("btnSavePO"))->setEnabled(true);
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control)))
        edit->setText(text);
}

void PurchaseOrderPage::calculate() {
    Dataset& ds = dataset();
    // An empty list is no obstacle while the first order is being entered.
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    // Every amount is read before anything is written: a text that is no
    // number is refused naming its field, and the order stays as it was.
    const auto amount = [this](const char* caption, const char* control) {
        return typed::amount(QString::fromUtf8(caption), controlText(control), app_.formats);
    };
    purchaseorders::CostInput input;
    input.net = amount("Sum of Part Price Net", "dbponet");
    input.discount = amount("Discount", "dbpodiscount");
    input.otherCost = amount("Other cost", "dbpoothercost");
    input.freight = amount("Freight", "dbpofreight");
    input.netTaxable = ticked("dbpotaxable1");
    input.discountTaxable = ticked("dbpotaxable2");
    input.otherTaxable = ticked("dbpotaxable3");
    input.freightTaxable = ticked("dbpotaxable4");
    const std::optional<double> shownTax = amount("Tax", "dbpotax");
    input.tax = shownTax.value_or(0.0);
    // An empty tax becomes a real 0 in the row and on screen before the question below, and stays
    // so if the user answers No.
    if (!shownTax)
        setField("dbpotax", "TAXVALUE", Value(0.0), QStringLiteral("0"));
    const purchaseorders::CostResult result = purchaseorders::calculateCost(
        input, {app_.ini.getFloat(keys::CompanyPartTax, app_.formats),
                app_.ini.getFloat(keys::CompanyDiscountTax, app_.formats),
                app_.ini.getFloat(keys::CompanyOtherTax, app_.formats),
                app_.ini.getFloat(keys::CompanyFreightTax, app_.formats)});
    // The tax on screen counts unless the user agrees to replace it. With 5 shown and 7 computed,
    // Yes stores 7 and totals with 7; No keeps 5 and totals with 5.
    double tax = input.tax;
    if (result.askToReplaceTax &&
        app_.dialogs().showMessage(app_.texts, "msg_256", "msg_258", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) == Dialogs::Yes) {
        tax = result.computedTax;
        setField("dbpotax", "TAXVALUE", Value(tax), FloatToStr(tax, app_.formats));
    }
    // Worked out from the tax finally chosen, so that the stored tax and total cost agree.
    const double total = result.total(tax);
    setField("dbpototalcost", "COST", Value(total), FloatToStr(total, app_.formats));
}
