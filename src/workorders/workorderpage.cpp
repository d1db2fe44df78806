#include "workorders/workorderpage.h"

#include "base/appcontext.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/gridstyle.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "workorders/workordergrids.h"
#include "workorders/workordersdatasets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The filter of the items while no stored order is selected: no item
// carries this code.
const QString kNoOrder = QStringLiteral("9999999999AAAAAAAA");

} // namespace

RecordPage::Declaration WorkOrderPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab24");
    d.dataset = &workorders::tblWorkOrder;
    d.firstButton = QStringLiteral("btnFirst13");
    d.lastButton = QStringLiteral("btnLast13");
    d.exportButton = QStringLiteral("btnExport14");
    d.record = QStringLiteral("Workorder");
    d.grid = QStringLiteral("DBGrid42");
    d.list = recordlist::kMainRecords;
    d.sortRule = &kWorkOrderSort;
    d.colourRule = &kWorkOrderColours;
    for (const char* column : {"ID", "WOID", "VEHICLEID", "NAME", "DATE", "DUEDATE", "ODOMETER",
                               "REQUESTEDBY", "TECHNICIAN", "GARAGE", "CLOSEDATE", "INUSE"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {
        {"ID", "title_42_0"},       {"WOID", "title_42_1"},        {"VEHICLEID", "title_42_2"},
        {"NAME", "title_42_3"},     {"DATE", "title_42_4"},        {"DUEDATE", "title_42_5"},
        {"ODOMETER", "title_42_6"}, {"REQUESTEDBY", "title_42_7"}, {"TECHNICIAN", "title_42_8"},
        {"GARAGE", "title_42_9"},   {"CLOSEDATE", "title_42_10"},  {"INUSE", "title_42_11"}};
    d.editHandler = QStringLiteral("dbwoidChange");
    d.gridHandler = QStringLiteral("DBGrid42CellClick");
    d.homeButton = QStringLiteral("btnHome28");
    d.listLoader = QStringLiteral("LoadWorkOrderLists");
    d.filter = RecordDeclaration::numberedFilter(14, "CLOSED", FilterScope::Vehicle);
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_99"}};
    d.recordCode = RecordPage::RecordCode{QStringLiteral("WOID"), &keys::WOPrefix};
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    return d;
}

namespace {

// Left: the order's number, name and dates; middle: who asked for it and who
// does it; right: how it stands, and the note.
form::Form workOrderForm() {
    form::Builder f;
    f.panel("pnWorkOrder", "Work Order");
    f.text("dbwoid", "Work order ID", "WOID").key();
    f.text("dbwoname", "Name", "NAME").key();
    f.date("dbwodate", "Date", "DATE");
    f.text("dbwoodometer", "Odometer", "ODOMETER");
    f.date("dbwoduedate", "Due date", "DUEDATE");
    f.column();
    f.lookup("dbworequestedby", "Requested by", "REQUESTEDBY")
        .offers(offers::people())
        .plus("btnadd73");
    f.lookup("dbwotechnician", "Technician", "TECHNICIAN")
        .offers(offers::people(offers::Technician))
        .plus("btnadd74");
    f.lookup("dbwovendor", "Garage", "GARAGE")
        .offers(offers::partners(offers::Garage))
        .plus("btnadd75");
    f.lookup("dbwoaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd96");
    f.date("dbwoclosedate", "Completion date", "CLOSEDATE");
    f.column();
    f.radios("lbwotype", "Performed by", "PERFORMEDBY", {"in-house", "outside", "other"});
    f.check("dbwocritical1", "Global W.O.", "GLOBAL");
    f.beside().check("dbwocritical", "Critical", "CRITICAL");
    f.beside().check("dbwoclosed", "Closed / completed", "CLOSED");
    f.column();
    f.memo("dbwonote", "Note", "NOTE", 5);
    return f.form();
}

// The current row of a sub-list follows the row the user clicked; its ID,
// 0 when there is none.
std::int64_t clickedId(const QTableView& grid, Dataset& ds) {
    const QModelIndex at = grid.currentIndex();
    if (!ds.isOpen() || !at.isValid() || at.row() >= ds.recordCount())
        return 0;
    ds.setRecNo(at.row() + 1);
    return ds.value(u"ID").toInt64(0);
}

} // namespace

WorkOrderPage::WorkOrderPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent),
      tasks_(app.db.ownQuery(QStringLiteral("qryAdHoc"))),
      items_(app.db.dataset(workorders::qryWorkorder)) {
    buildWidgets();
    connectControls();
    model()->setNumberFormat(QStringLiteral("ODOMETER"), QStringLiteral("0.####"));
    // Until an order is selected no item is shown.
    filterItems(kNoOrder);
    for (QPushButton* b : {btnAddtoWO_, btnDeleteWOSI_, btnWOtowork_, btnWOUpdate_})
        b->setEnabled(false);
}

void WorkOrderPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar());
    const form::Form form = workOrderForm();
    pagelayout::addForm(column, form::build(form, this, app_.formats, app_.texts));
    auto* grid = named<GridView>(this, "DBGrid42");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    pagelayout::addGrid(column, grid);
    pagelayout::addPanel(column, buildLinesPanel(), 180);
    attachForm(form);
}

// The catalogue's tasks to choose from, and the selected order's items.
QWidget* WorkOrderPage::buildLinesPanel() {
    lines_ = named<QTabWidget>(this, "pgworkorderlines");
    const auto sheet = [this](const char* name, const char* caption) {
        auto* page = named<QWidget>(lines_, name);
        lines_->addTab(page, QString::fromLatin1(caption));
        auto* v = new QVBoxLayout(page);
        auto* bar = new QHBoxLayout;
        v->addLayout(bar);
        return std::tuple{page, v, bar};
    };

    auto [tasksPage, tasksLayout, tasksBar] = sheet("tsworkordertasks", "Tasks");
    btnLoadServiceItem_ = namedButton(tasksPage, "btnLoadServiceItem", "Load Available Tasks");
    btnAddtoWO_ = namedButton(tasksPage, "btnAddtoWO", "Add Selected Task to Work Order");
    tasksBar->addWidget(btnLoadServiceItem_);
    tasksBar->addWidget(btnAddtoWO_);
    tasksBar->addStretch();
    DBGrid40 = pagelayout::listGrid(tasksPage, "DBGrid40");
    tasksLayout->addWidget(DBGrid40);

    auto [itemsPage, itemsLayout, itemsBar] = sheet("tsworkorderitems", "Work Order Items");
    btnDeleteWOSI_ = namedButton(itemsPage, "btnDeleteWOSI", "Delete");
    btnWOtowork_ = namedButton(itemsPage, "btnWOtowork",
                               "Add all items into service and block this work order");
    btnWOUpdate_ = namedButton(itemsPage, "btnWOUpdate", "Update");
    for (QPushButton* b : {btnDeleteWOSI_, btnWOtowork_, btnWOUpdate_})
        itemsBar->addWidget(b);
    itemsBar->addStretch();
    DBGrid41 = pagelayout::listGrid(itemsPage, "DBGrid41");
    itemsLayout->addWidget(DBGrid41);
    btnAddtoWO_->setEnabled(false);

    const auto model = [this](QTableView* grid, Dataset& dataset, const ColumnTitles& columns,
                              const GridColourRule& colours) {
        auto* m = new DatasetModel(dataset, app_.formats, grid);
        m->setColumns(app_.texts, columns);
        grid->setModel(m);
        styleGrid(
            *grid, *m, app_, [this] { return app_.session.working.odometer(); }, &colours);
        return m;
    };
    tasksModel_ = model(DBGrid40, *tasks_,
                        ColumnTitles{{"ID", "title_40_0"},
                                     {"CODE", "title_40_1"},
                                     {"CATEGORY", "title_40_2"},
                                     {"NAME", "title_40_3"},
                                     {"SUBJECT", "title_40_4"},
                                     {"STDHOUR", "title_40_5"},
                                     {"STDLABRPRICE", "title_40_6"},
                                     {"TOTALLABPRICE", "title_40_7"},
                                     {"GROUP"}},
                        kWorkOrderTaskColours);
    itemsModel_ = model(DBGrid41, items_,
                        ColumnTitles{{"ID", "title_41_0"},
                                     {"VEHICLEID", "title_41_1"},
                                     {"WOID", "title_41_2"},
                                     {"WONAME", "title_41_3"},
                                     {"SICODE", "title_41_4"},
                                     {"SINAME", "title_41_5"},
                                     {"SICATEGORY", "title_41_6"},
                                     {"SISUBJECT", "title_41_7"},
                                     {"LABORCOST", "title_41_8"},
                                     {"TECHNICIAN", "title_41_9"},
                                     {"GARAGE", "title_41_10"},
                                     {"DUEDATE", "title_41_11"},
                                     {"CLOSED", "title_41_12"},
                                     {"SENT", "title_41_13"}},
                        kWorkOrderItemColours);
    for (const char* field : {"STDHOUR", "STDLABRPRICE", "TOTALLABPRICE"})
        tasksModel_->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    itemsModel_->setNumberFormat(QStringLiteral("LABORCOST"), QStringLiteral("0.####"));
    lines_->setCurrentIndex(1);
    return lines_;
}

void WorkOrderPage::connectControls() {
    const std::pair<QPushButton*, void (WorkOrderPage::*)()> buttons[] = {
        {btnLoadServiceItem_, &WorkOrderPage::btnLoadServiceItemClick},
        {btnAddtoWO_, &WorkOrderPage::btnAddtoWOClick},
        {btnDeleteWOSI_, &WorkOrderPage::btnDeleteWOSIClick},
        {btnWOtowork_, &WorkOrderPage::btnWOtoworkClick},
        {btnWOUpdate_, &WorkOrderPage::btnWOUpdateClick},
    };
    for (const auto& [b, slot] : buttons)
        connect(b, &QPushButton::clicked, this, slot);
    connect(DBGrid40, &QTableView::clicked, this, &WorkOrderPage::DBGrid40CellClick);
    connect(DBGrid41, &QTableView::clicked, this, &WorkOrderPage::DBGrid41CellClick);
}

// The tasks' model follows the page's query: it goes first.
WorkOrderPage::~WorkOrderPage() {
    delete DBGrid40;
}

// ---- lists and row selection ---------------------------------------------

void WorkOrderPage::LoadWorkOrderLists() {
    guardedRun(QStringLiteral("LoadWorkOrderLists"), [this] { loadLists(); });
}

void WorkOrderPage::DBGrid42CellClick() {
    gridCellClick();
}

std::int64_t WorkOrderPage::orderId() const {
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty())
        return 0;
    return ds.value(u"ID").toInt64(0);
}

void WorkOrderPage::selectRow() {
    RecordPage::selectRow();
    if (orderId() < 1)
        showItemsOf(0);
}

void WorkOrderPage::onRowSelected() {
    showItemsOf(orderId());
}

void WorkOrderPage::showCurrentItems() {
    showItemsOf(creating() ? 0 : orderId());
}

void WorkOrderPage::afterSave() {
    showCurrentItems();
}
void WorkOrderPage::afterDelete() {
    showCurrentItems();
}
void WorkOrderPage::afterCancel() {
    showCurrentItems();
}
void WorkOrderPage::afterRefresh() {
    showCurrentItems();
}

// The items carry the stored order's code; a new order has none yet.
void WorkOrderPage::showItemsOf(std::int64_t order) {
    Dataset& items = items_;
    if (!items.isOpen())
        items.open(app_.db.connection());
    std::optional<workorders::OrderState> state;
    if (order > 0)
        state = workorders::orderState(app_.db.connection(), order);
    filterItems(state ? state->woid : kNoOrder);
    for (QPushButton* b : {btnAddtoWO_, btnDeleteWOSI_, btnWOtowork_, btnWOUpdate_})
        b->setEnabled(false);
}

void WorkOrderPage::filterItems(const QString& woid) {
    Dataset& items = items_;
    const QString description = QStringLiteral("WOID='%1'").arg(woid);
    if (!items.isFiltered() || items.filterDescription() != description)
        items.setFilter([woid](const Row& row) { return row.value(u"WOID").toString() == woid; },
                        description);
}

// ---- the tasks -------------------------------------------------------------

void WorkOrderPage::CloseWorkOrderTasks() {
    tasks_->close();
}

void WorkOrderPage::btnLoadServiceItemClick() {
    guardedRun(QStringLiteral("btnLoadServiceItemClick"), [this] { loadTasks(); });
}

// The active tasks that may become services (type 1, or none given).
void WorkOrderPage::loadTasks() {
    Dataset& tasks = *tasks_;
    tasks.close();
    tasks.setSql(QStringLiteral("SELECT * FROM SERVICEITEM WHERE ACTIVE=1 AND (TASKTYPE IS NULL "
                                "OR TASKTYPE='' OR TASKTYPE=1)"));
    tasks.open(app_.db.connection());
    btnAddtoWO_->setEnabled(false);
    DBGrid40->resizeColumnsToContents();
}

void WorkOrderPage::DBGrid40CellClick() {
    guardedRun(QStringLiteral("DBGrid40CellClick"), [this] {
        const std::int64_t task = clickedId(*DBGrid40, *tasks_);
        btnAddtoWO_->setEnabled(task > 0 && orderId() > 0 && !creating());
    });
}

void WorkOrderPage::btnAddtoWOClick() {
    guardedRun(QStringLiteral("btnAddtoWOClick"), [this] { addTask(); });
}

void WorkOrderPage::addTask() {
    const std::int64_t order = orderId();
    Dataset& tasks = *tasks_;
    const std::int64_t task =
        tasks.isOpen() && !tasks.isEmpty() ? tasks.value(u"ID").toInt64(0) : 0;
    if (order < 1 || task < 1)
        return;
    if (!app_.rightGranted('N', "msg_25"))
        return;
    Connection& db = app_.db.connection();
    const auto refuse = [this] {
        app_.dialogs().showMessage(app_.texts, "msg_85", "msg_102", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        btnAddtoWO_->setEnabled(false);
    };
    const std::optional<workorders::OrderState> state = workorders::orderState(db, order);
    if (!state)
        return;
    if (state->refusesItems())
        return refuse();
    if (app_.dialogs().showMessage(app_.texts, "msg_85", "msg_100", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    const std::optional<std::int64_t> item =
        workorders::addTask(db, order, task, app_.session.StatusUser, app_.clock().now());
    if (!item)
        return refuse();
    items_.refresh();
    btnAddtoWO_->setEnabled(false);
    app_.dialogs().showMessage(app_.texts, "msg_85", "msg_101", Dialogs::Kind::Information,
                               Dialogs::Ok);
}

// ---- the items -------------------------------------------------------------

void WorkOrderPage::DBGrid41CellClick() {
    guardedRun(QStringLiteral("DBGrid41CellClick"), [this] {
        const bool item = clickedId(*DBGrid41, items_) > 0;
        for (QPushButton* b : {btnDeleteWOSI_, btnWOtowork_, btnWOUpdate_})
            b->setEnabled(item);
    });
}

void WorkOrderPage::btnDeleteWOSIClick() {
    guardedRun(QStringLiteral("btnDeleteWOSIClick"), [this] { deleteItem(); });
}

// The service made from a sent item stays; the user is told so.
void WorkOrderPage::deleteItem() {
    Dataset& items = items_;
    if (!items.isOpen() || items.isEmpty())
        return;
    const std::int64_t item = items.value(u"ID").toInt64(0);
    if (item < 1)
        return;
    if (!app_.rightGranted('D', "msg_27"))
        return;
    Connection& db = app_.db.connection();
    const std::optional<workorders::OrderState> state = workorders::orderState(db, orderId());
    if (state && state->closed) {
        app_.dialogs().showMessage(app_.texts, "msg_99", "msg_163", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    if (items.value(u"SENT").isTrue())
        app_.dialogs().showMessage(app_.texts, "msg_99", "msg_164", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    workorders::deleteItem(db, item);
    items.refresh();
    btnDeleteWOSI_->setEnabled(false);
    btnWOUpdate_->setEnabled(false);
}

void WorkOrderPage::btnWOtoworkClick() {
    guardedRun(QStringLiteral("btnWOtoworkClick"), [this] { sendToService(); });
}

// The order is read again afterwards (it is in use now): edits not yet saved
// are dropped first, after asking.
void WorkOrderPage::sendToService() {
    const std::int64_t order = orderId();
    if (order < 1 || creating())
        return;
    if (!app_.rightGranted('N', "msg_25"))
        return;
    Connection& db = app_.db.connection();
    const auto refuse = [this] {
        app_.dialogs().showMessage(app_.texts, "msg_85", "msg_102", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        btnWOtowork_->setEnabled(false);
    };
    const std::optional<workorders::OrderState> state = workorders::orderState(db, order);
    if (!state)
        return;
    if (state->refusesItems())
        return refuse();
    if (hasPendingEdits() && !app_.dropEditsConfirmed())
        return;
    if (app_.dialogs().showMessage(app_.texts, "msg_85", "msg_103", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    WaitCursor wait;
    const std::optional<int> sent = workorders::sendToService(
        db, order, app_.session.working.vehicle, app_.session.StatusUser, app_.clock().now());
    if (!sent) {
        wait.release();
        return refuse();
    }
    rereadOrder(order);
    wait.release();
    btnWOtowork_->setEnabled(false);
    app_.dialogs().showMessage(app_.texts, "msg_85", "msg_101", Dialogs::Kind::Information,
                               Dialogs::Ok);
}

void WorkOrderPage::rereadOrder(std::int64_t order) {
    Dataset& ds = dataset();
    if (ds.isEditing() || ds.changeCount() > 0)
        ds.cancelUpdates();
    ds.refresh();
    ds.locate(u"ID", Value(order));
    setButtons(true, false, true, false, true);
    showData();
    items_.refresh();
}

void WorkOrderPage::btnWOUpdateClick() {
    guardedRun(QStringLiteral("btnWOUpdateClick"), [this] { updateItems(); });
}

// The items' list is held still while their state is copied, and released
// also when that fails.
void WorkOrderPage::updateItems() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const std::int64_t order = orderId();
    if (order < 1)
        return;
    Connection& db = app_.db.connection();
    const std::optional<workorders::OrderState> state = workorders::orderState(db, order);
    if (!state)
        return;
    WaitCursor wait;
    DBGrid41->setEnabled(false);
    struct Release {
        QTableView* grid;
        ~Release() { grid->setEnabled(true); }
    } release{DBGrid41};
    workorders::updateFromServices(db, state->woid);
    items_.refresh();
    btnWOUpdate_->setEnabled(false);
}

// ---- save and delete -------------------------------------------------------

// An order with an open item stays open: the user is told, the box is
// cleared and the rest is saved.
bool WorkOrderPage::validate() {
    Dataset& ds = dataset();
    const std::int64_t order = ds.value(u"ID").toInt64(0);
    if (!ds.value(u"CLOSED").isTrue() || order < 1)
        return true;
    const std::optional<workorders::OrderState> state =
        workorders::orderState(app_.db.connection(), order);
    if (!state || !workorders::hasOpenItems(app_.db.connection(), state->woid))
        return true;
    app_.dialogs().showMessage(app_.texts, "msg_99", "msg_161", Dialogs::Kind::Warning,
                               Dialogs::Ok);
    ds.setValue(u"CLOSED", Value(false));
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("dbwoclosed"))) {
        const QSignalBlocker block(box);
        box->setChecked(false);
    }
    return true;
}

// No customer is kept; an order without a site takes its vehicle's.
void WorkOrderPage::beforePost() {
    Dataset& ds = dataset();
    ds.setValue(u"CUSTOMER", Value());
    if (ds.columnIndex(u"SITE") < 0 || !ds.value(u"SITE").toString().isEmpty())
        return;
    Statement st =
        app_.db.connection().prepare(QStringLiteral("SELECT SITE FROM VEHICLE WHERE IDNAME=?"));
    st.bind(1, ds.value(u"VEHICLEID"));
    if (st.step() && !st.value(0).toString().isEmpty())
        ds.setValue(u"SITE", st.value(0));
}

// An order that holds items is not deleted; the rights and the closed test
// come first, as for any deletion.
void WorkOrderPage::btnDeleteClick() {
    bool refused = false;
    guardedRun(QStringLiteral("btnDeleteWorkorderClick"), [this, &refused] {
        const std::int64_t order = orderId();
        if (order < 1 || !app_.session.HasRight('D'))
            return;
        const std::optional<workorders::OrderState> state =
            workorders::orderState(app_.db.connection(), order);
        if (!state || (app_.session.ClosedFrozen && state->closed) ||
            !workorders::hasItems(app_.db.connection(), state->woid))
            return;
        refused = true;
        app_.dialogs().showMessage(app_.texts, "msg_99", "msg_162", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
    });
    if (!refused)
        RecordPage::btnDeleteClick();
}
