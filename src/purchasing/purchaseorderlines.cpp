/*
 * Runs two grids for purchase orders: the parts that may be ordered, from a query this panel owns,
 * and the lines of the selected order, from the shared qryPOItems dataset. The selected order is
 * not kept here; selectedOrder_ is asked for it when needed, and reselectOrder_ is called after a
 * line was added or saved. Clicking a line stores its ID in selectedLineId_, which Save, Delete
 * and Book-in require and setLineButtons(false) clears. Adding and saving read the order from the
 * database again to learn whether it has been closed, and deleting does so when ClosedFrozen is
 * set.
 */
#include "purchasing/purchaseorderlines.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "base/stockledger.h"
#include "base/typedprompt.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "data/stamps.h"
#include "purchasing/purchaseorders.h"
#include "purchasing/purchasingdatasets.h"
#include "purchasing/purchasinggrids.h"
#include "ui/datasetmodel.h"
#include "ui/fieldbinder.h"
#include "ui/gridstyle.h"
#include "ui/recordpage.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both grids serve to choose a single row. Their cells cannot be edited, so prices are typed in
// the two boxes above the lines.
QTableView* linesGrid(QWidget* parent, const char* name) {
    auto* grid = named<GridView>(parent, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// The row of the grid the user chose, made the dataset's current one; -1
// when the grid chooses none of the dataset's rows.
int chosenRow(QTableView* grid, Dataset& ds) {
    // Grid rows count from 0 and record numbers from 1: a click in the fourth row gives at.row() 3
    // and makes record 4 current. An index at or past recordCount() is refused, so a leftover
    // index never moves the dataset beyond its end.
    const QModelIndex at = grid->currentIndex();
    if (!ds.isOpen() || !at.isValid() || at.row() >= ds.recordCount())
        return -1;
    ds.setRecNo(at.row() + 1);
    return at.row();
}

} // namespace

PurchaseOrderLines::PurchaseOrderLines(AppContext& app, PageShell& shell,
                                       std::function<SelectedOrder()> selectedOrder,
                                       std::function<void()> reselectOrder, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell), selectedOrder_(std::move(selectedOrder)),
      reselectOrder_(std::move(reselectOrder)),
      parts_(app.db.ownQuery(QStringLiteral("qryAdHoc"))) {
    setObjectName(QStringLiteral("pnPO"));
    build();
    // build() has to come first, because the bindings name the two price boxes by their object
    // names.
    binder_ = std::make_unique<FieldBinder>(
        *this, lines(), app_.formats, app_.texts, app_.clock(),
        std::vector<FieldBinder::Binding>{
            {QStringLiteral("dbpartunitprice1"), QStringLiteral("UNITPRICE")},
            {QStringLiteral("dbpartprice1"), QStringLiteral("TOTALPRICE")}});
    // A typed price starts the line's edit, as the user types.
    connect(binder_.get(), &FieldBinder::edited, this, [this] {
        run("dbpartunitprice1Change", [this] {
            Dataset& ds = lines();
            // Only a row in Browse state is opened: one already being edited must not be started
            // again, and an empty list has no row to edit.
            if (ds.isOpen() && ds.state() == Dataset::State::Browse && !ds.isEmpty())
                ds.edit();
        });
    });
    const std::pair<QPushButton*, void (PurchaseOrderLines::*)()> buttons[] = {
        {btnLoadParts_, &PurchaseOrderLines::btnLoadPartsClick},
        {btnAddtoPO_, &PurchaseOrderLines::btnAddtoPOClick},
        {btnSavePOPart_, &PurchaseOrderLines::btnSavePOPartClick},
        {btnCancelPOPart_, &PurchaseOrderLines::btnCancelPOPartClick},
        {btnDeletePOPart_, &PurchaseOrderLines::btnDeletePOPartClick},
        {btnBookinPOPart_, &PurchaseOrderLines::btnBookinPOPartClick},
    };
    for (const auto& [b, slot] : buttons)
        connect(b, &QPushButton::clicked, this, slot);
    connect(DBGrid31_, &QTableView::clicked, this, &PurchaseOrderLines::DBGrid31CellClick);
    connect(DBGrid32_, &QTableView::clicked, this, &PurchaseOrderLines::DBGrid32CellClick);
    // Nothing has been clicked yet; the two grids' click handlers enable these controls.
    btnAddtoPO_->setEnabled(false);
    setLineButtons(false);
}

// The parts' model follows the panel's query: it goes first.
PurchaseOrderLines::~PurchaseOrderLines() {
    // The model is a child of the grid and goes with it. Left to Qt, the grid would be deleted in
    // the QWidget destructor, which runs after the member parts_ is gone, and the model would
    // still refer to that query.
    delete DBGrid31_;
}

void PurchaseOrderLines::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = named<QTabWidget>(this, "PageControl3");
    layout->addWidget(tabs, 1);

    auto* available = named<QWidget>(tabs, "TabSheet9");
    tabs->addTab(available, QStringLiteral("Availably Parts"));
    auto* availableColumn = new QVBoxLayout(available);
    auto* choices = new QHBoxLayout;
    auto* radios = new QVBoxLayout;
    // The three radio buttons share one parent, which makes Qt treat them as an exclusive group.
    rbPart1_ = named<QRadioButton>(available, "rbPart1");
    rbPart1_->setText(QStringLiteral("All parts (global and all vehicle specific)"));
    rbPart1_->setChecked(true);
    rbPart2_ = named<QRadioButton>(available, "rbPart2");
    rbPart2_->setText(QStringLiteral("Global or specific to active vehicle"));
    rbPart3_ = named<QRadioButton>(available, "rbPart3");
    rbPart3_->setText(QStringLiteral("Only specific to active vehicle"));
    for (QRadioButton* r : {rbPart1_, rbPart2_, rbPart3_})
        radios->addWidget(r);
    choices->addLayout(radios);
    auto* partButtons = new QVBoxLayout;
    btnLoadParts_ = namedButton(available, "btnLoadParts", "Load Available Parts");
    btnAddtoPO_ = namedButton(available, "btnAddtoPO", "Add to Purchase Order");
    partButtons->addWidget(btnLoadParts_);
    partButtons->addWidget(btnAddtoPO_);
    partButtons->addStretch();
    choices->addLayout(partButtons);
    choices->addStretch();
    availableColumn->addLayout(choices);
    DBGrid31_ = linesGrid(available, "DBGrid31");
    availableColumn->addWidget(DBGrid31_, 1);

    auto* ordered = named<QWidget>(tabs, "TabSheet10");
    tabs->addTab(ordered, QStringLiteral("Ordered Parts"));
    auto* orderedColumn = new QVBoxLayout(ordered);
    auto* lineButtons = new QHBoxLayout;
    btnDeletePOPart_ = namedButton(ordered, "btnDeletePOPart", "Delete");
    btnBookinPOPart_ = namedButton(ordered, "btnBookinPOPart", "Book-in");
    btnSavePOPart_ = namedButton(ordered, "btnSavePOPart", "Save");
    btnCancelPOPart_ = namedButton(ordered, "btnCancelPOPart", "Cancel");
    for (QPushButton* b : {btnDeletePOPart_, btnBookinPOPart_, btnSavePOPart_, btnCancelPOPart_})
        lineButtons->addWidget(b);
    lineButtons->addStretch();
    orderedColumn->addLayout(lineButtons);
    auto* prices = new QHBoxLayout;
    prices->addWidget(new QLabel(QStringLiteral("Unit price"), ordered));
    dbpartunitprice1_ = named<QLineEdit>(ordered, "dbpartunitprice1");
    prices->addWidget(dbpartunitprice1_);
    prices->addWidget(new QLabel(QStringLiteral("Price"), ordered));
    dbpartprice1_ = named<QLineEdit>(ordered, "dbpartprice1");
    prices->addWidget(dbpartprice1_);
    prices->addStretch();
    orderedColumn->addLayout(prices);
    DBGrid32_ = linesGrid(ordered, "DBGrid32");
    orderedColumn->addWidget(DBGrid32_, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("Total cost"), this));
    totalcost5_ = named<QLineEdit>(this, "totalcost5");
    // showOrder alone fills and clears this box; it is a figure to read, not an input.
    totalcost5_->setReadOnly(true);
    totalRow->addWidget(totalcost5_);
    totalRow->addStretch();
    layout->addLayout(totalRow);

    // Shared set-up for both grids. The model is made a child of its grid, which the destructor
    // relies on.
    const auto model = [this](QTableView* grid, Dataset& ds, const ColumnTitles& columns,
                              const GridColourRule& colours) {
        auto* m = new DatasetModel(ds, app_.formats, grid);
        m->setColumns(app_.texts, columns);
        // One list of fields serves both grids, though neither shows all six: the available parts
        // have no QUANTITY column and the order's lines no MINORDERQTY.
        for (const char* f :
             {"QUANTITY", "OPENORDER", "UNITPRICE", "TOTALPRICE", "MINORDERQTY", "WARRANTYODO"})
            m->setNumberFormat(QString::fromLatin1(f), QStringLiteral("0.####"));
        grid->setModel(m);
        // The odometer is passed as a function, so each call gets the working odometer of that
        // moment. The colour rule is passed by address; give it a lasting object, as both calls do
        // with a named constant, not a temporary.
        styleGrid(
            *grid, *m, app_, [this] { return app_.session.working.odometer(); }, &colours);
        return m;
    };
    partsModel_ = model(DBGrid31_, parts(),
                        ColumnTitles{{"ID", "title_31_0"},
                                     {"PARTNUMBER", "title_31_1"},
                                     {"SUPPLIERID", "title_31_2"},
                                     {"NAME", "title_31_3"},
                                     {"FUEL", "title_31_4"},
                                     {"MANUFACTURER", "title_31_5"},
                                     {"DEALER", "title_31_6"},
                                     {"UNITPRICE", "title_31_7"},
                                     {"MINORDERQTY", "title_31_8"},
                                     {"MEASURE", "title_31_9"},
                                     {"USEUP", "title_31_10"},
                                     {"WARRANTYDAY", "title_31_11"},
                                     {"WARRANTYODO", "title_31_12"},
                                     {"SITE", "title_31_13"},
                                     {"PARTKIT"}},
                        kOrderablePartColours);
    linesModel_ = model(DBGrid32_, lines(),
                        ColumnTitles{{"ID", "title_32_0"},
                                     {"PARTNUMBER", "title_32_1"},
                                     {"SUPPLIERID", "title_32_2"},
                                     {"NAME", "title_32_3"},
                                     {"FUEL", "title_32_4"},
                                     {"MANUFACTURER", "title_32_5"},
                                     {"DEALER", "title_32_6"},
                                     {"QUANTITY", "title_32_7"},
                                     {"OPENORDER", "title_32_8"},
                                     {"UNITPRICE", "title_32_9"},
                                     {"TOTALPRICE", "title_32_10"},
                                     {"PARTKIT"}},
                        kOrderLineColours);
}

Dataset& PurchaseOrderLines::lines() const {
    return app_.db.dataset(purchasing::qryPOItems);
}

Dataset& PurchaseOrderLines::parts() const {
    return *parts_;
}

// The Add button is not touched here; with the query closed, addToOrder ends at its isOpen()
// check.
void PurchaseOrderLines::closeParts() {
    parts_->close();
}

bool PurchaseOrderLines::run(const char* handler, const std::function<void()>& body) {
    return guarded(app_.report, handler, body);
}

void PurchaseOrderLines::setLineButtons(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnDeletePOPart_, btnBookinPOPart_, btnSavePOPart_,
                                         btnCancelPOPart_, dbpartunitprice1_, dbpartprice1_})
        w->setEnabled(on);
    // Switching off also forgets the chosen line, so selectedLine() returns 0 until the next
    // click. Switching on does not set an ID; DBGrid32CellClick does that itself.
    if (!on)
        selectedLineId_ = 0;
}

bool PurchaseOrderLines::hasPendingEdits() const {
    // Work can be pending in three places: a row still in its edit state, posted changes not yet
    // applied to the database, and text in the price boxes that the row does not hold yet. binder_
    // is tested because it does not exist until the constructor has run build().
    const Dataset& ds = lines();
    return (ds.isOpen() && (ds.isEditing() || ds.changeCount() > 0)) ||
           (binder_ && binder_->hasChanges());
}

// ---- the order's lines -----------------------------------------------------

void PurchaseOrderLines::showOrder(const std::optional<SelectedOrder>& order) {
    Dataset& ds = lines();
    if (!ds.isOpen())
        ds.open(app_.db.connection());
    // An open edit is dropped first, then changes not yet applied, both before the filter changes
    // the visible rows. Unsaved work on a line is lost here without a question, so ask
    // hasPendingEdits() beforehand where it matters.
    if (ds.isEditing())
        ds.cancel();
    if (ds.changeCount() > 0)
        ds.cancelUpdates();
    btnAddtoPO_->setEnabled(false);
    setLineButtons(false);
    if (!order || order->id < 1) {
        // The function lets no row through, so the list is empty while no stored order is
        // selected.
        ds.setFilter([](const Row&) { return false; }, QStringLiteral("POID='9999999999AAAAAAAA'"));
        totalcost5_->clear();
    } else {
        // Copied because the filter function outlives this call, while `order` is just a reference
        // to the caller's value.
        const QString poid = order->poid;
        // The total is asked from the database and not added up from the rows on screen. Without a
        // total the box is left empty, not set to zero.
        const std::optional<double> total = purchaseorders::linesTotal(app_.db.connection(), poid);
        totalcost5_->setText(
            total ? FormatFloat(app_.ini.get(keys::DefaultDecimal), *total, app_.formats)
                  : QString());
        ds.setFilter([poid](const Row& row) { return row.value(u"POID").toString() == poid; },
                     QStringLiteral("POID='%1'").arg(poid));
        DBGrid32_->resizeColumnsToContents();
    }
    // Comes after the filter, so that the price boxes show the row that is current under it.
    binder_->showRecord();
}

void PurchaseOrderLines::DBGrid32CellClick() {
    run("DBGrid32CellClick", [this] {
        Dataset& ds = lines();
        if (chosenRow(DBGrid32_, ds) < 0) {
            setLineButtons(false);
            return;
        }
        const std::int64_t id = ds.value(u"ID").toInt64(0);
        // A row without a stored ID leaves the buttons off. The ID is set after this call, because
        // setLineButtons(false) clears it.
        setLineButtons(id > 0);
        selectedLineId_ = id > 0 ? id : 0;
        binder_->showRecord();
    });
}

std::int64_t PurchaseOrderLines::selectedLine() {
    Dataset& ds = lines();
    if (selectedLineId_ < 1 || !ds.isOpen())
        return 0;
    if (ds.value(u"ID").toInt64(0) != selectedLineId_ && !ds.locate(u"ID", Value(selectedLineId_)))
        return 0;
    return selectedLineId_;
}

void PurchaseOrderLines::rereadLines(int recNo) {
    Dataset& ds = lines();
    ds.refresh();
    // Record numbers count from 1. If the list has become shorter, say record 5 is asked for and 4
    // remain, the move is skipped and the row left by refresh() stays current.
    if (recNo >= 1 && recNo <= ds.recordCount())
        ds.setRecNo(recNo);
    binder_->showRecord();
}

// ---- the parts that may be ordered ---------------------------------------

void PurchaseOrderLines::btnLoadPartsClick() {
    run("btnLoadPartsClick", [this] { loadParts(); });
}

void PurchaseOrderLines::loadParts() {
    using purchaseorders::PartChoice;
    // rbPart1_ is not asked: All is what remains when the other two are off.
    const PartChoice choice = rbPart3_->isChecked()   ? PartChoice::VehicleOnly
                              : rbPart2_->isChecked() ? PartChoice::GlobalOrVehicle
                                                      : PartChoice::All;
    const purchaseorders::Query query = purchaseorders::availableParts(
        choice, app_.session.working.vehicle, app_.session.working.site);
    Dataset& ds = parts();
    // The old filter and sort are removed along with the old result, so that neither is applied to
    // the new query.
    ds.close();
    ds.clearFilter();
    ds.setSort({});
    ds.setSql(query.sql, query.params);
    ds.open(app_.db.connection());
    // The rows have been replaced, so a part has to be clicked again before it can be added.
    btnAddtoPO_->setEnabled(false);
    DBGrid31_->resizeColumnsToContents();
    DBGrid31_->setFocus();
}

void PurchaseOrderLines::DBGrid31CellClick() {
    run("DBGrid31CellClick", [this] {
        Dataset& ds = parts();
        // addToOrder reads MINORDERQTY for its prompt, so a result without that column cannot
        // serve it and the button goes off. The same holds for a row without a stored ID.
        if (chosenRow(DBGrid31_, ds) < 0 || ds.columnIndex(u"MINORDERQTY") < 0 ||
            ds.value(u"ID").toInt64(0) <= 0) {
            btnAddtoPO_->setEnabled(false);
            return;
        }
        // A part alone is not enough; a stored order must be selected at the time of the click.
        btnAddtoPO_->setEnabled(selectedOrder_().id > 0);
    });
}

void PurchaseOrderLines::btnAddtoPOClick() {
    run("btnAddtoPOClick", [this] { addToOrder(); });
}

void PurchaseOrderLines::addToOrder() {
    if (!app_.rightGranted('N', "msg_25"))
        return;
    Dataset& ds = parts();
    // Order and part are checked again here, because either may have changed since the click that
    // enabled the button.
    const SelectedOrder order = selectedOrder_();
    if (order.id < 1 || !ds.isOpen() || ds.isEmpty() || ds.columnIndex(u"MINORDERQTY") < 0)
        return;
    const std::int64_t partId = ds.value(u"ID").toInt64(0);
    if (partId < 1)
        return;
    Connection& db = app_.db.connection();
    // The page's own view of the order can be out of date, so the stored one is read as well, and
    // either of them being closed is enough to refuse. An order no longer found ends the method
    // without a message.
    const std::optional<purchaseorders::Order> stored = purchaseorders::readOrder(db, order.id);
    const auto refuseClosed = [this] {
        app_.dialogs().showMessage(app_.texts, "msg_108", "msg_195", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        btnAddtoPO_->setEnabled(false);
    };
    if (!stored)
        return;
    if (order.closed || stored->closed)
        return refuseClosed();

    const std::optional<double> minimum = ds.value(u"MINORDERQTY").number();
    const std::optional<double> quantity = prompt::askQuantity(
        app_, {"msg_77", "msg_78", minimum ? FloatToStr(*minimum, app_.formats) : QString()},
        "msg_1", prompt::Sign::AboveZero);
    if (!quantity)
        return;
    // This is a warning and not a refusal: with a minimum of 10 and an answer of 4 the message
    // appears and addLine still gets 4.
    if (minimum && *quantity < *minimum)
        app_.dialogs().showMessage(app_.texts, "msg_108", "msg_190", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    const std::optional<std::int64_t> line = purchaseorders::addLine(
        db, order.id, partId, *quantity,
        {app_.session.StatusUser, app_.clock().now(), app_.ini.get(keys::DefaultDecimal)},
        app_.formats);
    // No line back from addLine is answered like a closed order: the same message, and the Add
    // button goes off.
    if (!line)
        return refuseClosed();
    // addLine writes through the connection and not through this dataset, which must be read again
    // to hold the new line.
    lines().refresh();
    app_.dialogs().showMessage(app_.texts, "msg_73", "msg_76", Dialogs::Kind::Information,
                               Dialogs::Ok);
    reselectOrder_();
}

// ---- saving, dropping and deleting a line --------------------------------

void PurchaseOrderLines::btnSavePOPartClick() {
    run("btnSavePOPartClick", [this] { saveLine(); });
}

// A line of a closed order keeps its prices: the order's figures are final.
void PurchaseOrderLines::saveLine() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const std::int64_t id = selectedLine();
    if (id < 1)
        return;
    const SelectedOrder order = selectedOrder_();
    const std::optional<purchaseorders::Order> stored =
        purchaseorders::readOrder(app_.db.connection(), order.id);
    // An order that is not found is handled like a closed one, unlike in addToOrder, which then
    // ends silently. cancelLine reads the lines again, and the buttons go off.
    if (!stored || stored->closed) {
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        cancelLine();
        return;
    }
    Dataset& ds = lines();
    // Taken before the save, because reselectOrder_ may leave another row current; the position is
    // restored afterwards if it still exists.
    const int recNo = ds.recNo();
    // Save is possible without a typed change, and the stamps are written in that case too, so the
    // row is opened here if typing has not done it.
    if (!ds.isEditing())
        ds.edit();
    // The order matters: commit() brings the typed prices into the row, the stamps join them,
    // post() ends the row's edit and applyUpdates() sends it to the database. A price committed
    // after post() would miss this save.
    binder_->commit();
    writeStamps(ds, app_.session.StatusUser, app_.clock().now());
    ds.post();
    ds.applyUpdates(app_.db.connection());
    reselectOrder_();
    if (recNo >= 1 && recNo <= ds.recordCount())
        ds.setRecNo(recNo);
    binder_->showRecord();
    // Also forgets the line, so it has to be clicked again before another action.
    setLineButtons(false);
    DBGrid32_->setFocus();
}

void PurchaseOrderLines::btnCancelPOPartClick() {
    run("btnCancelPOPartClick", [this] { cancelLine(); });
}

void PurchaseOrderLines::cancelLine() {
    Dataset& ds = lines();
    // Both are noted before the reread, which may change the current row. A line without a stored
    // ID has no place to return to.
    const bool stored = ds.isOpen() && !ds.isEmpty() && ds.value(u"ID").toInt64(0) > 0;
    const int recNo = ds.isOpen() ? ds.recNo() : 0;
    ds.setSort({});
    // Works with a closed dataset too: it is opened then, and no position is restored because
    // stored is false.
    if (ds.isOpen())
        ds.refresh();
    else
        ds.open(app_.db.connection());
    setLineButtons(false);
    app_.db.markSeen();
    if (stored && recNo >= 1 && recNo <= ds.recordCount())
        ds.setRecNo(recNo);
    binder_->showRecord();
}

void PurchaseOrderLines::btnDeletePOPartClick() {
    run("btnDeletePOPartClick", [this] { deleteLine(); });
}

// Only the line selected in the list is deleted; its booked batches and
// their movements stay.
void PurchaseOrderLines::deleteLine() {
    if (!app_.rightGranted('D', "msg_27"))
        return;
    const std::int64_t id = selectedLine();
    if (id < 1)
        return;
    // A closed order protects its lines from deletion only while ClosedFrozen is set, whereas
    // saveLine refuses a closed order in either case. An order that is not found does not stop the
    // deletion.
    if (app_.session.ClosedFrozen) {
        const std::optional<purchaseorders::Order> stored =
            purchaseorders::readOrder(app_.db.connection(), selectedOrder_().id);
        if (stored && stored->closed) {
            app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            cancelLine();
            return;
        }
    }
    if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    Dataset& ds = lines();
    // deleteRecord() removes whichever row is current. The open edit is dropped first and the ID
    // compared again, since cancelling may leave another row current; if the line cannot be found,
    // nothing is deleted.
    if (ds.isEditing())
        ds.cancel();
    if (ds.value(u"ID").toInt64(0) != id && !ds.locate(u"ID", Value(id)))
        return;
    ds.deleteRecord();
    ds.applyUpdates(app_.db.connection());
    // Clears the ID of the line that no longer exists, so that no later action looks for it.
    setLineButtons(false);
    binder_->showRecord();
    DBGrid32_->setFocus();
}

// ---- booking in ------------------------------------------------------------

void PurchaseOrderLines::btnBookinPOPartClick() {
    run("btnBookinPOPartClick", [this] { bookIn(); });
}

void PurchaseOrderLines::bookIn() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const std::int64_t id = selectedLine();
    if (id < 1)
        return;
    Dataset& ds = lines();
    // A line with nothing left on order is refused before a quantity is asked for; an OPENORDER
    // without a number counts as 0.
    if (ds.value(u"OPENORDER").toDouble(0) <= 0) {
        app_.dialogs().showMessage(app_.texts, "msg_1", "msg_79", Dialogs::Kind::Error,
                                   Dialogs::Ok);
        return;
    }
    const std::optional<double> quantity =
        prompt::askQuantity(app_, {"msg_77", "msg_81", QString()}, "msg_77", prompt::Sign::Any);
    if (!quantity)
        return;

    const StockContext context = sessionStockContext(app_, app_.session.working.site);
    // A refusal returns before the reread, so the line stays chosen and its buttons stay on for
    // another try. Exceptions other than StockRefused go on to run().
    try {
        StockLedger(app_.db.connection(), context).bookIn(id, *quantity);
    } catch (const StockRefused& refused) {
        app_.dialogs().showMessage(app_.texts, refused.captionId().toLatin1().constData(),
                                   refused.textId().toLatin1().constData(), Dialogs::Kind::Error,
                                   Dialogs::Ok);
        return;
    }
    // The ledger writes to the database, not to this dataset, so the lines are read again to show
    // what the booking left. An open price edit on the line is dropped by cancel(). The buttons
    // and the chosen line stay as they are, so a further delivery can be booked without another
    // click.
    const int recNo = ds.recNo();
    ds.cancel();
    rereadLines(recNo);
    app_.dialogs().showMessage(app_.texts, "msg_77", "msg_76", Dialogs::Kind::Information,
                               Dialogs::Ok);
}
