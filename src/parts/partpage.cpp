/*
 * Puts the part table on screen as a form over a grid and adds price arithmetic and stock booking,
 * while RecordPage supplies the general record handling. The declaration refers to controls by
 * object name, and partForm and buildWidgets create them under those names, so a renamed control
 * must change in the declaration and in the lookups by name as well. Selecting a row decides which
 * controls are enabled and reads the stock sums; an edited control runs the vehicle and fuel
 * rules; beforePost derives the stored scope. After save, delete, cancel and refresh the kit lists
 * are read again, because kits are rows of the same part table.
 */
#include "parts/partpage.h"

#include "base/appcontext.h"
#include "base/stockledger.h"
#include "base/typedprompt.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "parts/partcatalogue.h"
#include "parts/partgrids.h"
#include "parts/partkitlists.h"
#include "parts/partsdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/picturefield.h"
#include "ui/widgets/wraprow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <string_view>
#include <utility>

// Static and without page state, because the base constructor takes the result before any member
// of PartPage exists.
RecordPage::Declaration PartPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab13");
    d.dataset = &parts::tblPart;
    d.firstButton = QStringLiteral("btnFirst5");
    d.lastButton = QStringLiteral("btnLast5");
    d.exportButton = QStringLiteral("btnExport6");
    d.record = QStringLiteral("Part");
    d.grid = QStringLiteral("DBGrid13");
    d.list = recordlist::kMainRecords;
    d.sortRule = &kPartSort;
    d.colourRule = &kPartColours;
    // The title map below has one entry for each of these fifteen columns, in the same order; keep
    // the two lists in step.
    for (const char* column :
         {"ID", "PARTNUMBER", "SUPPLIERID", "NAME", "MANUFACTURER", "DEALER", "NET", "TAX",
          "DISCOUNT", "TAXPERCENT", "FREIGHT", "UNITPRICE", "PRICE", "SITE", "UPDATEDON"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {
        {"ID", "title_13_0"},         {"PARTNUMBER", "title_13_1"},   {"SUPPLIERID", "title_13_2"},
        {"NAME", "title_13_3"},       {"MANUFACTURER", "title_13_4"}, {"DEALER", "title_13_5"},
        {"NET", "title_13_6"},        {"TAX", "title_13_7"},          {"DISCOUNT", "title_13_8"},
        {"TAXPERCENT", "title_13_9"}, {"FREIGHT", "title_13_10"},     {"UNITPRICE", "title_13_11"},
        {"PRICE", "title_13_12"},     {"SITE", "title_13_13"},        {"UPDATEDON", "title_13_14"}};
    // controlEdited hands this same name to guardedRun, whichever control was edited.
    d.editHandler = QStringLiteral("dbpartnumberChange");
    d.gridHandler = QStringLiteral("DBGrid13CellClick");
    d.homeButton = QStringLiteral("btnHome10");
    d.listLoader = QStringLiteral("LoadPartLists");
    d.subTabs = QStringLiteral("PageControl2");
    d.keysRequired = true;
    d.site = SiteBinding::Current;
    d.recordCode = RecordPage::RecordCode{QStringLiteral("PARTNUMBER"), &keys::PartPrefix};
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    // Ties the picture field to its Change and Clear links and to DBImage1, the small copy in the
    // button bar.
    d.pictures = {{QStringLiteral("dbpartpicture"),
                   QStringLiteral("lblchangepartpicture"),
                   QStringLiteral("lblclearpartpicture"),
                   {QStringLiteral("DBImage1")}}};
    return d;
}

namespace {

// Data I.: what the part is, its price build-up, and where it may be used;
// Data II.: dates, stock limits, warranty, kind and site; the picture.
form::Form partForm() {
    // The same name as subTabs in the declaration.
    form::Builder f("PageControl2");
    f.tab("TabSheet7", "Data I.");
    f.text("dbpartnumber", "Part Number", "PARTNUMBER").key();
    f.text("dbpartsupplierid", "Supplier ID", "SUPPLIERID");
    f.text("dbpartname", "Name", "NAME").key();
    f.lookup("dbpartmeasure", "Measure", "MEASURE").offers(offers::list(14)).plus("btnadd32");
    f.lookup("dbpartmanufacturer", "Manufacturer", "MANUFACTURER")
        .offers(offers::partners(offers::Manufacturer))
        .plus("btnadd63");
    f.lookup("dbpartdealer", "Dealer", "DEALER")
        .offers(offers::partners(offers::Dealer))
        .plus("btnadd64");
    f.column();
    // The numbers in these names do not follow the order on screen: 2 is the net price, 4 the tax
    // per cent and 3 the tax. The calculations fetch their amounts by these names, so a mix-up
    // would give a wrong price without an error.
    f.text("dbpartunitprice2", "Net Part Price", "NET");
    f.text("dbpartunitprice4", "Part Price Tax %", "TAXPERCENT");
    f.text("dbpartunitprice3", "Tax", "TAX");
    f.beside().button("btncalcpartcost1", "=").hint("Tax from the net price and tax %");
    f.text("dbpartunitprice5", "Discount", "DISCOUNT");
    f.text("dbpartunitprice6", "Freight", "FREIGHT");
    f.text("dbpartunitprice", "Unit Price", "UNITPRICE").key();
    f.beside().button("btncalcpartcost2", "=").hint("Unit price from the price build-up");
    f.column();
    f.check("dbpartactive", "Active", "ACTIVE");
    f.check("dbpartglobal", "Global part", "USEFORALL");
    f.lookup("dbpartvehicle", "Vehicle", "VEHICLEID").offers(offers::vehicles);
    // The two names ending in 1 and 2 belong to the kit flags; INVENTORYTRACKED itself is bound to
    // dbpartinventorytracked on the second tab.
    f.check("dbpartinventorytracked1", "Part Kit", "PARTKIT");
    f.check("dbpartinventorytracked2", "Part Kit Item", "PARTKITITEM");

    f.tab("TabSheet27", "Data II.");
    f.date("dbpartupdatedon", "Updated on", "UPDATEDON");
    // The names with 1, 2 and 3 hold the stock limits; the one without a number is the warranty in
    // days.
    f.text("dbpartwarrantyday1", "Minimum Stock", "MINIMUMSTOCK");
    f.text("dbpartwarrantyday2", "Maximum Stock", "MAXIMUMSTOCK");
    f.text("dbpartwarrantyday3", "Min. Order Qty", "MINORDERQTY");
    f.text("dbpartwarrantyday", "Warranty Day", "WARRANTYDAY");
    f.text("dbpartwarrantyodo", "Warranty Odometer", "WARRANTYODO");
    f.column();
    f.check("dbpartpart", "Part", "PART");
    f.check("dbpartmaterial", "Material", "MATERIAL");
    f.check("dbpartfluid", "Fluid", "FLUID");
    f.check("dbpartfuel", "Fuel", "FUEL");
    f.check("dbpartinventorytracked", "Inventory Tracked", "INVENTORYTRACKED");
    f.column();
    f.memo("dbpartdescription", "Description", "DESCRIPTION", 3);
    f.group("Site");
    f.lookup("dbpartsite", "Site", "SITE").offers(offers::sites);

    f.tab("TabSheet8", "Picture");
    f.picture("dbpartpicture", "PICTURE");
    f.link("lblchangepartpicture", "Change");
    f.beside().link("lblclearpartpicture", "Clear");
    return f.form();
}

} // namespace

PartPage::PartPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // Comes first: btnPutPart_ and kits_ are null until it has run, and the lookups by name below
    // need the finished form.
    buildWidgets();
    // The pattern shows at most four decimals and no padding zeros, so 12.50 appears as 12.5.
    for (const char* field :
         {"NET", "TAX", "DISCOUNT", "TAXPERCENT", "FREIGHT", "UNITPRICE", "PRICE"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    connect(&binder(), &FieldBinder::edited, this, &PartPage::controlEdited);
    connect(button(QStringLiteral("btncalcpartcost1")), &QPushButton::clicked, this,
            &PartPage::btncalcpartcost1Click);
    connect(button(QStringLiteral("btncalcpartcost2")), &QPushButton::clicked, this,
            &PartPage::btncalcpartcost2Click);
    connect(btnPutPart_, &QPushButton::clicked, this, &PartPage::btnPutPartClick);
    // No row is selected yet. onRowSelected opens the two boxes later according to USEFORALL and
    // FLUID.
    for (const char* control : {"dbpartvehicle", "dbpartfuel"})
        findChild<QWidget*>(QString::fromLatin1(control))->setEnabled(false);
}

// The buttons with the stock of the selected part, the form, the part list
// and, under it, the kits.
void PartPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        btnPutPart_ = namedButton(bar, "btnPutPart", "Put in stock");
        // Stays disabled until onRowSelected has a part that can be booked.
        btnPutPart_->setEnabled(false);
        row->addWidget(btnPutPart_);
        row->addSpacing(12);
        row->addWidget(
            named(new QLabel(QStringLiteral("Quantity on Stock:"), bar), "lbpartonstock"));
        lbpartinstock_ = named(new QLabel(QStringLiteral("n/a"), bar), "lbpartinstock");
        row->addWidget(lbpartinstock_);
        row->addSpacing(12);
        row->addWidget(
            named(new QLabel(QStringLiteral("Quantity on Order:"), bar), "lbpartonorder"));
        lnpartopenorder_ = named(new QLabel(QStringLiteral("n/a"), bar), "lnpartopenorder");
        row->addWidget(lnpartopenorder_);
        row->addSpacing(12);
        // The part's picture once more, small, beside the stock figures.
        auto* image = named<PictureField>(bar, "DBImage1");
        image->setFixedSize(48, 32);
        row->addWidget(image);
    }));
    const form::Form form = partForm();
    QWidget* body = form::build(form, this, app_.formats, app_.texts);
    pagelayout::addForm(column, body);
    auto* grid = named(new GridView(this), "DBGrid13");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    pagelayout::addGrid(column, grid);
    // Follows the creation of the form's controls and of DBGrid13, since the declaration refers to
    // both by name.
    attachForm(form);
    // The kit lists put their menu on this page's grid, so they are created after it.
    kits_ = new PartKitLists(app_, *this, this);
    pagelayout::addPanel(column, kits_, 150);
}

void PartPage::DBGrid13CellClick() {
    gridCellClick();
}

// Forwards to the kit lists so that the page's registration can name this step as a routine of the
// page itself.
void PartPage::DBGrid58CellClick() {
    kits_->DBGrid58CellClick();
}

void PartPage::LoadPartLists() {
    guardedRun(QStringLiteral("LoadPartLists"), [this] { loadLists(); });
}

// Reads the box and not the row, so a tick counts before it has been written to the dataset. A
// control that is missing or is no check box counts as unticked.
bool PartPage::ticked(const char* control) const {
    const auto* box = findChild<QCheckBox*>(QString::fromLatin1(control));
    return box && box->isChecked();
}

// Takes what the control shows now, which lets the calculations work with typed text that the row
// does not hold yet.
QString PartPage::text(const char* control) const {
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
}

// ---- row selection and the edit state --------------------------------------

void PartPage::selectRow() {
    // The base goes first, and what follows corrects the case without a usable row. A stored part
    // has an ID above 0; with one selected, or while a new part is being entered, the controls
    // keep the state they have. With the list closed or empty, or on a row without such an ID,
    // Fuel and Put in stock are switched off.
    RecordPage::selectRow();
    const Dataset& ds = dataset();
    if (creating() || (ds.isOpen() && !ds.isEmpty() && ds.value(u"ID").toInt64(0) > 0))
        return;
    findChild<QWidget*>(QStringLiteral("dbpartfuel"))->setEnabled(false);
    btnPutPart_->setEnabled(false);
}

// Sets the controls from the row's values, not from the boxes: Fuel is open for a fluid, Vehicle
// for a part that is not global. It also enables Put in stock again after putInStock has switched
// it off.
void PartPage::onRowSelected() {
    const Dataset& ds = dataset();
    findChild<QWidget*>(QStringLiteral("dbpartfuel"))->setEnabled(ds.value(u"FLUID").isTrue());
    btnPutPart_->setEnabled(true);
    showStockSums();
    findChild<QWidget*>(QStringLiteral("dbpartvehicle"))
        ->setEnabled(!ds.value(u"USEFORALL").isTrue());
}

// The sums run over every site.
void PartPage::showStockSums() {
    // The sums are looked up by part number, not by ID, and come from the database, so they have
    // to be asked for again after a booking.
    const partcatalogue::StockSums sums =
        partcatalogue::stockSums(app_.db.connection(), dataset().value(u"PARTNUMBER").toString());
    lbpartinstock_->setText(FloatToStr(sums.inStock, app_.formats));
    lnpartopenorder_->setText(FloatToStr(sums.onOrder, app_.formats));
}

void PartPage::fillNewRecord() {
    RecordPage::fillNewRecord();
    // The boxes are set as for a part that is neither fluid nor global.
    findChild<QWidget*>(QStringLiteral("dbpartfuel"))->setEnabled(false);
    findChild<QWidget*>(QStringLiteral("dbpartvehicle"))->setEnabled(true);
}

void PartPage::controlEdited(const QString& control) {
    guardedRun(QStringLiteral("dbpartnumberChange"), [this, control] {
        // scopeRule depends on the Global box alone and can be repeated, so it runs after each
        // edit. fluidRule can open the row for editing and write FUEL, so it is kept for an edit
        // of Fluid itself.
        scopeRule();
        if (control == u"dbpartfluid")
            fluidRule();
    });
}

// A global part is for every vehicle: the vehicle box is emptied (Save
// stores no vehicle for it).
void PartPage::scopeRule() {
    auto* vehicle = findChild<LookupCombo*>(QStringLiteral("dbpartvehicle"));
    const bool global = ticked("dbpartglobal");
    vehicle->setEnabled(!global);
    if (global)
        vehicle->showValue(QString());
}

// Only a fluid can be a fuel: unticking Fluid unticks Fuel.
void PartPage::fluidRule() {
    auto* fuel = findChild<QCheckBox*>(QStringLiteral("dbpartfuel"));
    if (ticked("dbpartfluid")) {
        fuel->setEnabled(true);
        return;
    }
    fuel->setEnabled(false);
    // With Fuel already unticked there is nothing to take back, and the row is not opened for
    // editing.
    if (!fuel->isChecked())
        return;
    fuel->setChecked(false);
    // Box and row are both cleared: the box for the screen, FUEL for the save. The row has to be
    // in its edit state before the value is written.
    Dataset& ds = dataset();
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(u"FUEL", Value(false));
}

// ---- Save, Delete, Cancel, Refresh -----------------------------------------

bool PartPage::validate() {
    // Passes when the session has a working vehicle or the Global box is ticked. The vehicle
    // looked at is the session's, not the one in the form's vehicle box.
    if (!app_.session.working.vehicle.isEmpty() || ticked("dbpartglobal"))
        return true;
    app_.dialogs().showMessage(app_.texts, "msg_1", "msg_116", Dialogs::Kind::Warning, Dialogs::Ok);
    return false;
}

void PartPage::beforePost() {
    Dataset& ds = dataset();
    // Both fields follow from the global flag and the vehicle in the row, and whatever they held
    // before is overwritten. Code that sets USEUP on this page earlier than this has no effect on
    // what is posted.
    const partcatalogue::Scope scope = partcatalogue::partScope(ds.value(u"USEFORALL").isTrue(),
                                                                ds.value(u"VEHICLEID").toString());
    ds.setValue(u"VEHICLEID", scope.vehicleId);
    ds.setValue(u"USEUP", Value(scope.useUp));
}

// The kit lists follow every change of the part list.
void PartPage::afterSave() {
    kits_->rereadKits();
}

void PartPage::afterDelete() {
    kits_->rereadKits();
}

void PartPage::afterCancel() {
    kits_->rereadKits();
}

void PartPage::afterRefresh() {
    kits_->rereadKits();
}

// ---- the price build-up ----------------------------------------------------

namespace {

// The amounts of the price build-up with their captions on the form.
constexpr std::pair<const char*, const char*> kPriceAmounts[] = {
    {"dbpartunitprice2", "Net Part Price"},
    {"dbpartunitprice4", "Part Price Tax %"},
    {"dbpartunitprice3", "Tax"},
    {"dbpartunitprice5", "Discount"},
    {"dbpartunitprice6", "Freight"}};

} // namespace

// An amount of the price build-up; a text that is no number is refused
// naming its field.
std::optional<double> PartPage::amount(const char* control) const {
    // The string_view makes this a comparison of characters; comparing two const char* would
    // compare addresses and could miss an equal name.
    for (const auto& [name, caption] : kPriceAmounts) {
        if (std::string_view(name) == control)
            return typed::amount(QString::fromUtf8(caption), text(control), app_.formats);
    }
    // Reached when a caller passes a name outside the table, such as dbpartunitprice, which is a
    // result of the build-up and not one of its amounts.
    throw EInvalidOperation(QStringLiteral("%1 is no amount of the price").arg(control));
}

void PartPage::btncalcpartcost1Click() {
    guardedRun(QStringLiteral("btncalcpartcost1Click"), [this] { calculateTax(); });
}

void PartPage::btncalcpartcost2Click() {
    // The loop drops its results: amount() is called there for its refusal. A Freight text that is
    // no number therefore stops the work before a new tax has been written.
    guardedRun(QStringLiteral("btncalcpartcost2Click"), [this] {
        // Every amount is read before anything is written.
        for (const auto& priceAmount : kPriceAmounts)
            amount(priceAmount.first);
        // The tax goes first, because calculateUnitPrice reads the Tax box that this call may have
        // just filled.
        calculateTax();
        calculateUnitPrice();
    });
}

// A computed value is an edit of the row like a typed one: Cancel, and Save
// for a stored part, become available.
void PartPage::setField(const char* control, const char* field, double value) {
    Dataset& ds = dataset();
    // Without a row there is nothing to write, and the box stays as it is too. An empty dataset
    // that is being edited passes, since it has a row under entry.
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    if (!ds.isEditing())
        ds.edit();
    // The row gets the number itself, the box its text in the application's number formats.
    ds.setValue(QString::fromLatin1(field), Value(value));
    button(QStringLiteral("btnCancelPart"))->setEnabled(true);
    if (ds.value(u"ID").toInt64(0) > 0)
        button(QStringLiteral("btnSavePart"))->setEnabled(true);
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control)))
        edit->setText(FloatToStr(value, app_.formats));
}

void PartPage::calculateTax() {
    const std::optional<double> net = amount("dbpartunitprice2");
    const std::optional<double> percent = amount("dbpartunitprice4");
    // partTax may give no result; the Tax box and TAX then keep what they had.
    if (const std::optional<double> tax = partcatalogue::partTax(net, percent))
        setField("dbpartunitprice3", "TAX", *tax);
}

void PartPage::calculateUnitPrice() {
    // The tax per cent does not go in, as it counts through the Tax amount alone. If calculateTax
    // had no result, the tax already in the box is used.
    const double price =
        partcatalogue::partUnitPrice(amount("dbpartunitprice2"), amount("dbpartunitprice3"),
                                     amount("dbpartunitprice5"), amount("dbpartunitprice6"));
    setField("dbpartunitprice", "UNITPRICE", price);
}

// ---- Put in stock ----------------------------------------------------------

void PartPage::btnPutPartClick() {
    guardedRun(QStringLiteral("btnPutPartClick"), [this] { putInStock(); });
}

// Books a quantity of the selected part in at the session's working site. The user's right, the
// row and the part's flags are checked before the question is put, and without an answer nothing
// is booked.
void PartPage::putInStock() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) < 1)
        return;
    // Returns nothing, so "return warn(...)" shows the message and leaves putInStock in one
    // statement.
    const auto warn = [this](const char* textId) {
        app_.dialogs().showMessage(app_.texts, "msg_77", textId, Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    };
    // The first failing check decides the message: an inactive part that is also a kit item shows
    // msg_166 and not msg_235.
    if (!ds.value(u"ACTIVE").isTrue())
        return warn("msg_166");
    if (ds.value(u"PARTKITITEM").isTrue())
        return warn("msg_235");
    // The minimum order quantity goes to the prompt as text, empty when the part has none. The
    // answer is not compared with it here.
    const std::optional<double> minimum = ds.value(u"MINORDERQTY").number();
    const std::optional<double> quantity = prompt::askQuantity(
        app_, {"msg_77", "msg_81", minimum ? FloatToStr(*minimum, app_.formats) : QString()},
        "msg_77", prompt::Sign::Any);
    if (!quantity)
        return;

    const StockContext context = sessionStockContext(app_, app_.session.working.site);
    // Only a refusal by the ledger is handled here, with the caption and text it carries; other
    // exceptions go on to guardedRun. After a refusal the button stays enabled, so another
    // quantity can be tried at once.
    try {
        StockLedger(app_.db.connection(), context).putIn(ds.value(u"ID").toInt64(0), *quantity);
    } catch (const StockRefused& refused) {
        app_.dialogs().showMessage(app_.texts, refused.captionId().toLatin1().constData(),
                                   refused.textId().toLatin1().constData(), Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    // Keeps a second click from booking the quantity again; onRowSelected enables the button once
    // a row is selected anew.
    btnPutPart_->setEnabled(false);
    showStockSums();
    app_.dialogs().showMessage(app_.texts, "msg_77", "msg_76", Dialogs::Kind::Information,
                               Dialogs::Ok);
}

void PartPage::liftSiteNarrowing() {
    // The kits have datasets of their own, which the base class does not know, so they are widened
    // separately.
    RecordPage::liftSiteNarrowing();
    kits_->liftSiteNarrowing();
}
