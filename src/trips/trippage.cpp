/*
 * Shows trips as a record page and, under the trip list, sheets with the fill-ups, expenses, stops
 * and tire work linked to the selected trip. Selecting a row leads through onRowSelected to
 * showLinked, which reads those lists anew, and then sets the income button and the popup menu.
 * The page can also work out a distance, start a fuel or expense entry joined to the trip,
 * transfer its income, and delete a fill-up. What depends on a trip asks selectedTrip, where 0
 * means none.
 */
#include "trips/trippage.h"

#include "base/appcontext.h"
#include "base/consumption.h"
#include "base/costorigin.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "trips/tripgrids.h"
#include "trips/triprecords.h"
#include "trips/tripsdatasets.h"
#include "trips/tripstoppage.h"
#include "ui/datasetmodel.h"
#include "ui/fieldfocus.h"
#include "ui/formtable.h"
#include "ui/gridstyle.h"
#include "ui/linkedcostlist.h"
#include "ui/waitcursor.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/quickaddbutton.h"
#include "ui/widgets/wraprow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Static, since the constructor needs the declaration for the base class before the page itself
// exists.
RecordPage::Declaration TripPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab15");
    d.dataset = &trips::tblTrip;
    d.firstButton = QStringLiteral("btnFirst7");
    d.lastButton = QStringLiteral("btnLast7");
    d.exportButton = QStringLiteral("btnExport8");
    // The distance calculator finds btnSaveTrip and btnCancelTrip by names that end in this word,
    // so keep them together.
    d.record = QStringLiteral("Trip");
    d.grid = QStringLiteral("DBGrid15");
    d.list = recordlist::kMainRecords;
    for (const char* column :
         {"ID", "NAME", "DRIVER", "DATEFROM", "DATETO", "FROM", "TO", "DISTANCE", "TYPE"})
        d.gridColumns << QString::fromLatin1(column);
    // The last number of a title key is the column's position counted from 0: DISTANCE is the
    // eighth column and has title_15_7. A column added to the list above needs its title here too.
    d.columnTitles = {
        {"ID", "title_15_0"},       {"NAME", "title_15_1"},     {"DRIVER", "title_15_2"},
        {"DATEFROM", "title_15_3"}, {"DATETO", "title_15_4"},   {"FROM", "title_15_5"},
        {"TO", "title_15_6"},       {"DISTANCE", "title_15_7"}, {"TYPE", "title_15_8"}};
    d.editHandler = QStringLiteral("dbtripnameChange");
    d.gridHandler = QStringLiteral("DBGrid15CellClick");
    d.homeButton = QStringLiteral("btnHome12");
    d.listLoader = QStringLiteral("LoadTripLists");
    d.subTabs = QStringLiteral("PageControl13");
    d.filter = RecordDeclaration::numberedFilter(3, "CLOSED", FilterScope::Vehicle);
    // The same three controls carry key() in tripForm. A change to one list belongs in the other.
    d.keyControls = {QStringLiteral("dbtripname"), QStringLiteral("dbtripdriver"),
                     QStringLiteral("dbtripID")};
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleChecks = vehiclechecks::kWarnAtNew;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    d.odometerFields = {{QStringLiteral("ODOMETERSTART"), "msg_63"},
                        {QStringLiteral("ODOMETEREND"), "msg_63"}};
    d.recordCode = RecordPage::RecordCode{QStringLiteral("TRIPID"), &keys::TripPrefix};
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    // The trip and its odometer readings are stored together.
    d.commit = Commit::Whole;
    d.sortRule = &kTripSort;
    d.colourRule = &kTripColours;
    return d;
}

namespace {

// The object names given here are used again elsewhere: the constructor looks for btncalctrip,
// calculateDistance for the odometer and distance controls, and buildLinkedLists for costproblem1.
// beside() attaches to the control added just before it.
form::Form tripForm() {
    form::Builder f("PageControl13");
    f.tab("tsTripDetails", "Trip details");
    f.text("dbtripID", "Trip ID", "TRIPID").key();
    f.text("dbtripname", "Name", "NAME").key();
    f.date("dbtripdatestart", "Date from", "DATEFROM");
    f.date("dbtripdateend", "Date to", "DATETO");
    f.column();
    f.lookup("dbtripdriver", "Person (driver)", "DRIVER")
        .offers(offers::people(offers::Driver))
        .plus("btnadd65")
        .key();
    f.text("dbtripcost", "Total Cost (expense)", "COST");
    // Only the mark is made here. buildLinkedLists hands it to the linked cost list, which knows
    // the expenses.
    f.beside().label("costproblem1", "\u25CF").hint("Total cost differs from the expenses' sum");
    f.beside().exchange("btnexchange2", "dbtripcost").hint("Currency exchange");
    f.lookup("dbtripfrom", "From", "FROM")
        .offers(offers::partners(offers::TripPartner))
        .plus("btnadd66");
    f.lookup("dbtripto", "To", "TO").offers(offers::partners(offers::TripPartner)).plus("btnadd67");
    f.column();
    f.text("dbtripodometerstart", "Odometer start", "ODOMETERSTART");
    f.text("dbtripodometerend", "Odometer end", "ODOMETEREND");
    f.text("dbtripdistance", "Distance", "DISTANCE");
    f.beside().button("btncalctrip", "=").hint("End odometer - start odometer");
    f.column();
    f.lookup("dbtriptype", "Type", "TYPE").offers(offers::list(11)).plus("btnadd16");
    f.lookup("dbtripaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd90");
    f.check("dbtripclosed", "Closed", "CLOSED");

    f.tab("tsTripOthers", "Others");
    // Despite its name this control holds TRAVELORDERNO; the trip's distance is in dbtripdistance.
    f.text("dbtripdistance1", "Travel Order ID", "TRAVELORDERNO");
    f.check("dbtripbusiness", "Business", "BUSINESS");
    f.check("dbtripreturn", "Includes Return Trip", "RETURN");
    f.check("dbtripovernight", "Overnight", "OVERNIGHT");
    f.column();
    f.memo("dbtripnote", "Note", "NOTE", 4);

    f.tab("tsTripDeliveries", "Deliveries");
    f.date("dbTripSchedDep", "Scheduled departure", "SCHEDDEPARTURE");
    f.date("dbTripSchedArrival", "Scheduled arrival", "SCHEDARRIVAL");
    f.date("dbTripActualDep", "Actual departure", "ACTUALDEPARTURE");
    f.date("dbTripActualArrival", "Actual arrival", "ACTUALARRIVAL");
    f.column();
    f.lookup("dbtripdeliverystatus", "Delivery status", "DELIVERYSTATUS")
        .offers(offers::list(40))
        .plus("btnadd47");
    f.lookup("dbtrippaymentstatus", "Payment status", "PAYMENTSTATUS")
        .offers(offers::list(41))
        .plus("btnadd48");
    // The income button looks at this field when a row is selected, so typing an amount here does
    // not enable it at once.
    f.text("dbtripincome", "Income", "INCOME");
    f.text("dbtriploadweight", "Load weight", "LOADWEIGHT");
    return f.form();
}

} // namespace

TripPage::TripPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // Comes first because the connects below use the button, the grid and transfer_ that it
    // creates.
    buildWidgets();
    for (const char* field : {"DISTANCE"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    connect(button(QStringLiteral("btncalctrip")), &QPushButton::clicked, this,
            &TripPage::btncalctripClick);
    connect(transfer_, &QPushButton::clicked, this, &TripPage::btnTransferTripIncomeClick);
    transfer_->setEnabled(false);

    // The two entries have to exist before the first row is selected: selectRow and onRowSelected
    // both end in menuPopup, which uses them without a null test.
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("tripmenu"));
    fuelEntry_ = menu_->addAction(QStringLiteral("Create joined FUEL entry to this TRIP"));
    fuelEntry_->setObjectName(QStringLiteral("tripfuelentry"));
    expenseEntry_ = menu_->addAction(QStringLiteral("Create joined EXPENSE entry to this TRIP"));
    expenseEntry_->setObjectName(QStringLiteral("tripexpenseentry"));
    connect(fuelEntry_, &QAction::triggered, this, &TripPage::tripfuelentryClick);
    connect(expenseEntry_, &QAction::triggered, this, &TripPage::tripexpenseentryClick);
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entries are brought up to date just before the menu shows. The point is in the
    // coordinates of the grid's viewport, hence the mapping through viewport(). It only places the
    // menu; the entries act on the dataset's current trip.
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        tripmenuPopup();
        menu_->popup(grid()->viewport()->mapToGlobal(at));
    });
    // Gives the entries their first state; with no trip selected both are disabled.
    menuPopup();
}

void TripPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        row->addSpacing(12);
        transfer_ = namedButton(bar, "btnTransferTripIncome", "Income transfer");
        row->addWidget(transfer_);
        incomeType_ = named<LookupCombo>(bar, "cbIncomeType");
        incomeType_->setMinimumWidth(120);
        // It stands without a label: a message names it so.
        incomeType_->setAccessibleName(QStringLiteral("Income type"));
        // The combo and its add button name the same list, so a type added with the button belongs
        // to what the combo offers.
        incomeType_->setOffer({offers::list(23)});
        row->addWidget(incomeType_);
        placeQuickAddButton(incomeType_, {.button = "btnadd49",
                                          .combo = "cbIncomeType",
                                          .adds = offers::list(23),
                                          .plusCaption = true});
    }));
    const form::Form form = tripForm();
    pagelayout::addForm(column, form::build(form, this, app_.formats, app_.texts));
    auto* list = pagelayout::listGrid(this, "DBGrid15");
    // The sheets below belong to one trip, so only one row can be selected at a time.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The sheets below take the height of three more rows.
    pagelayout::addGrid(column, list, 2);
    // Needs the form to be built already, because it looks for the mark beside Total Cost, and it
    // creates stops_, which is added as a child page right after.
    pagelayout::addPanel(column, buildLinkedLists());
    attach(form::bindings(form));
    addChildPage(stops_);
    // The stops' Refresh reads every list again: the trip is selected anew.
    connect(stops_, &RecordPage::parentReread, this, &TripPage::DBGrid15CellClick);
}

// The four sheets under the trip list: the Expense sheet is the linked cost
// list; Fuel, Stops and Tire are set around it.
QWidget* TripPage::buildLinkedLists() {
    auto* mark = findChild<QLabel*>(QStringLiteral("costproblem1"));
    // The cost list receives this page itself as its parent, which is why showLinked can later
    // call showParent without passing an id.
    costs_ = new LinkedCostList(app_, shell_, *this, linkedcost::Parent::Trip,
                                {"costpage1", &trips::qryCostTrip, "DBGrid28",
                                 ColumnTitles{{"ID", "title_28_0"},
                                              {"DATE", "title_28_1"},
                                              {"NAME", "title_28_2"},
                                              {"PAIDTO", "title_28_3"},
                                              {"NET", "title_28_4"},
                                              {"TAX", "title_28_5"},
                                              {"DISCOUNT", "title_28_6"},
                                              {"TOTAL", "title_28_7"},
                                              {"TYPE", "title_28_8"},
                                              {"REFERENCE", "title_28_9"},
                                              {"CLOSED", "title_28_10"}},
                                 "totalcost1", "btnCostRefresh1", "btnCostDelete1",
                                 "btnCostUpdate1", &kTripCostColours, "pnlCost1"},
                                mark, this);
    // The cost list's tab widget also hosts the other three sheets.
    auto* tabs = costs_->findChild<QTabWidget*>(QStringLiteral("costpage1"));

    // Builds one sheet: a row of buttons over a list bound to a dataset. The results go back
    // through the arguments: grid is set by reference, and each button is stored through a pointer
    // to the page's member, such as fuelRefresh_.
    const auto sheet = [this](QTableView*& grid, const char* gridName,
                              const DatasetDefinition& dataset, const ColumnTitles& columns,
                              const GridColourRule* rule,
                              std::initializer_list<QPushButton**> buttons,
                              std::initializer_list<std::pair<const char*, const char*>> names) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* bar = new QHBoxLayout;
        layout->addLayout(bar);
        // buttons and names are walked side by side and must have the same length, as target is
        // not checked against its end. For Fuel, fuelRefresh_ receives Refresh and fuelDelete_
        // receives Delete. They stay disabled until a row of the sheet is clicked.
        auto target = buttons.begin();
        for (const auto& [name, caption] : names) {
            **target = namedButton(page, name, caption);
            (**target)->setEnabled(false);
            bar->addWidget(**target);
            ++target;
        }
        bar->addStretch();
        grid = pagelayout::listGrid(page, gridName);
        layout->addWidget(grid);
        auto* model = new DatasetModel(app_.db.dataset(dataset), app_.formats, grid);
        model->setColumns(app_.texts, columns);
        grid->setModel(model);
        // The odometer is passed as a function, not as a number, so the styling can ask for the
        // working vehicle's reading when it needs it instead of keeping the one from construction.
        styleGrid(
            *grid, *model, app_, [this] { return app_.session.working.odometer(); }, rule);
        return page;
    };
    // Put in front of the Expense sheet, while the next two are appended, which gives the order
    // Fuel, Expense, Stops, Tire.
    tabs->insertTab(0,
                    sheet(fuelGrid_, "DBGrid59", trips::qryTripFuel,
                          ColumnTitles{{"ID", "title_59_0"},
                                       {"FUELTYPE", "title_59_1"},
                                       {"BRAND", "title_59_2"},
                                       {"PRODUCT", "title_59_3"},
                                       {"DATE", "title_59_4"},
                                       {"QUANTITY", "title_59_5"},
                                       {"UNITPRICE", "title_59_6"},
                                       {"COST", "title_59_7"},
                                       {"DEALER", "title_59_8"},
                                       {"ODOMETER", "title_59_9"},
                                       {"MILEAGE", "title_59_10"},
                                       {"DRIVER", "title_59_11"},
                                       {"FULL", "title_59_12"}},
                          &kTripFuelColours, {&fuelRefresh_, &fuelDelete_},
                          {{"btnCostRefresh4", "Refresh"}, {"btnCostDelete4", "Delete"}}),
                    QStringLiteral("Fuel"));
    stops_ = new TripStopPage(app_, shell_, tabs);
    tabs->addTab(stops_, QStringLiteral("Stops"));
    // This sheet has no Delete button, so the methods shared with the Fuel sheet get a null
    // pointer in its place.
    tabs->addTab(sheet(tireGrid_, "DBGrid66", trips::qryTripTire,
                       ColumnTitles{{"ID", "title_66_0"},
                                    {"TIREID", "title_66_1"},
                                    {"DATE", "title_66_2"},
                                    {"ODOMETER", "title_66_3"},
                                    {"OPERATION", "title_66_4"},
                                    {"POSITION", "title_66_5"},
                                    {"GARAGE", "title_66_6"},
                                    {"TECHNICIAN", "title_66_7"},
                                    {"COST", "title_66_8"},
                                    {"TREAD", "title_66_9"},
                                    {"PRESSURE", "title_66_10"}},
                       &kTripTireColours, {&tireRefresh_}, {{"btnCostRefresh5", "Refresh"}}),
                 QStringLiteral("Tire"));
    // Needed because a tab widget keeps its current page when another is inserted before it;
    // without this line Expense would stay in front.
    tabs->setCurrentIndex(0);

    connect(fuelGrid_, &QTableView::clicked, this, &TripPage::DBGrid59CellClick);
    connect(tireGrid_, &QTableView::clicked, this, &TripPage::DBGrid66CellClick);
    connect(fuelDelete_, &QPushButton::clicked, this, &TripPage::btnCostDelete4Click);
    connect(fuelRefresh_, &QPushButton::clicked, this, &TripPage::btnCostRefresh4Click);
    connect(tireRefresh_, &QPushButton::clicked, this, &TripPage::btnCostRefresh5Click);
    return costs_;
}

// ---- selection ------------------------------------------------------------

void TripPage::DBGrid15CellClick() {
    gridCellClick();
}

void TripPage::LoadTripLists() {
    guardedRun(QStringLiteral("LoadTripLists"), [this] { loadLists(); });
}

// Returns the ID of the current trip, or 0 when the dataset is closed or empty, when a new trip is
// being entered, or when the ID is missing. A trip that is being edited still gives its ID, so its
// lists remain usable.
std::int64_t TripPage::selectedTrip() const {
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty() || ds.state() == Dataset::State::Insert)
        return 0;
    return ds.value(u"ID").toInt64(0);
}

// Points the linked lists at a trip. selectRow passes 0 when none is selected, so that the rows of
// the trip shown before do not stay on screen.
void TripPage::showLinked(std::int64_t tripId) {
    const QString vehicle = app_.session.working.vehicle;
    for (const auto& [definition, list] :
         {std::pair{&trips::qryTripFuel, triprecords::LinkedList::Fuel},
          std::pair{&trips::qryTripTire, triprecords::LinkedList::Tire}}) {
        Dataset& ds = app_.db.dataset(*definition);
        // The SQL and its parameters are set again for each trip, as they depend on the trip and
        // the working vehicle, and the list is then opened with them.
        ds.setSql(triprecords::listSql(list), triprecords::listParams(list, tripId, vehicle));
        ds.open(app_.db.connection());
    }
    stops_->showTrip(tripId);
    costs_->showParent();
    // Reading a list again ends the choice of a row in it, so its buttons wait for the next click.
    for (QPushButton* b : {fuelRefresh_, fuelDelete_, tireRefresh_})
        b->setEnabled(false);
}

void TripPage::onRowSelected() {
    showLinked(selectedTrip());
    // Enabled only when the stored INCOME counts as an income. After a successful transfer the
    // button is off until a row is selected again.
    transfer_->setEnabled(triprecords::hasIncome(dataset().value(u"INCOME")));
    menuPopup();
}

void TripPage::selectRow() {
    RecordPage::selectRow();
    // onRowSelected covers the case of a real trip; this covers the selection that ends with none.
    // A trip being created is left out, so this branch does not clear the lists under it.
    if (!creating() && selectedTrip() < 1) {
        showLinked(0);
        transfer_->setEnabled(false);
    }
    // Runs in each case, including a new trip, for which selectedTrip gives 0 and both entries go
    // off.
    menuPopup();
}

void TripPage::tripmenuPopup() {
    menuPopup();
}

void TripPage::menuPopup() {
    const Dataset& ds = dataset();
    // The ID is tested first, so CLOSED is read only when there is a row. An open trip 12 enables
    // both entries; a closed one, or none, disables both.
    const bool open = selectedTrip() > 0 && !ds.value(u"CLOSED").isTrue();
    fuelEntry_->setEnabled(open);
    expenseEntry_->setEnabled(open);
}

// ---- the distance calculator ----------------------------------------------

void TripPage::btncalctripClick() {
    guardedRun(QStringLiteral("btncalctripClick"), [this] { calculateDistance(); });
}

// Works on the texts in the controls, so readings just typed count before they are saved. With
// start 1000 and end 1250 the distance is 250.
void TripPage::calculateDistance() {
    Dataset& ds = dataset();
    // Without a record there is nowhere to write the result, but a first trip being entered into
    // an empty list does count as one.
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    const auto text = [this](const char* control) {
        return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
    };
    const QString start = text("dbtripodometerstart");
    const QString end = text("dbtripodometerend");
    // An odometer that is no number, or beyond what an odometer counts, is
    // refused naming its field; nothing is written. An empty one gives the
    // distance 0.
    typed::odometer(QStringLiteral("Odometer start"), start, app_.formats);
    typed::odometer(QStringLiteral("Odometer end"), end, app_.formats);
    const QString distance = triprecords::distanceText(start, end, app_.formats);
    // Edit mode is entered only after both readings have passed, so a refused one does not leave
    // the trip marked as changed.
    if (!ds.isEditing())
        ds.edit();
    // The text is turned back into a number with the same formats that produced it: the field
    // holds the number, and the control shows the text.
    ds.setValue(u"DISTANCE", Value(StrToFloat(distance, app_.formats)));
    findChild<QLineEdit*>(QStringLiteral("dbtripdistance"))->setText(distance);
    button(QStringLiteral("btnCancelTrip"))->setEnabled(true);
    // A trip without an ID is not stored yet; the state of its Save button is left alone.
    if (ds.value(u"ID").toInt64(0) > 0)
        button(QStringLiteral("btnSaveTrip"))->setEnabled(true);
}

// ---- joined fill-ups and expenses -----------------------------------------

void TripPage::beginJoined(const char* button, const char* page,
                           std::vector<std::pair<QString, Value>> values, const char* calledBy) {
    // The trip is saved first, since the new entry will refer to it. Edits still pending
    // afterwards mean that the save did not go through, and then the other page is not opened.
    btnSaveClick();
    if (hasPendingEdits())
        return;
    shell_.openAndBegin({QString::fromLatin1(button), QString::fromLatin1(page), std::move(values),
                         QString::fromLatin1(calledBy)});
}

void TripPage::tripfuelentryClick() {
    guardedRun(QStringLiteral("tripfuelentryClick"), [this] {
        // The state is worked out again at the click, and the entry's own enabled flag then serves
        // as the test for an open, selected trip.
        menuPopup();
        if (!fuelEntry_->isEnabled())
            return;
        const Dataset& ds = dataset();
        const std::int64_t id = ds.value(u"ID").toInt64(0);
        const QString word = app_.texts.text("msg_63");
        // Joins code, name and start date with hyphens, so T12 and North run give a text that
        // starts with T12-North run- and ends with the date. An empty part still leaves its
        // hyphen.
        const QString tripId = ds.value(u"TRIPID").toString() + QLatin1Char('-') +
                               ds.value(u"NAME").toString() + QLatin1Char('-') +
                               ds.value(u"DATEFROM").toString();
        // MID says that the entry comes from a trip and SID says which one; together they lead
        // back to it. The note is the msg_63 text, a space and the id, so for trip 12 it ends in
        // 12. The date is today's, not the trip's.
        beginJoined("mbtn31", "tab2",
                    {{QStringLiteral("MID"), Value(static_cast<int>(costorigin::Trip))},
                     {QStringLiteral("SID"), Value(id)},
                     {QStringLiteral("DATE"),
                      Value(app_.clock().today().toString(QStringLiteral("yyyy-MM-dd")))},
                     {QStringLiteral("NOTE"), Value(word + QLatin1Char(' ') + QString::number(id))},
                     {QStringLiteral("TRIPID"), Value(tripId)}},
                    "tripfuelentryClick");
    });
}

void TripPage::tripexpenseentryClick() {
    guardedRun(QStringLiteral("tripexpenseentryClick"), [this] {
        menuPopup();
        if (!expenseEntry_->isEnabled())
            return;
        const Dataset& ds = dataset();
        // Unlike the fuel entry, whose values are listed in its own handler, the expense takes its
        // values from costorigin, which is told the origin, the id and the name.
        const costorigin::JoinedExpense joined =
            costorigin::joinedExpense(costorigin::Trip, ds.value(u"ID").toInt64(0),
                                      ds.value(u"NAME").toString(), app_.texts.text("msg_63"));
        beginJoined("mbtn32", "tab10", costorigin::joinedValues(joined, app_.clock().today()),
                    "tripexpenseentryClick");
    });
}

// ---- income transfer ------------------------------------------------------

void TripPage::btnTransferTripIncomeClick() {
    guardedRun(QStringLiteral("btnTransferTripIncomeClick"), [this] { transferIncome(); });
}

// The conditions are tested before the database is touched: a stored trip, the right to do it, a
// working vehicle and a chosen income type. The first one that fails ends the transfer with
// nothing written.
void TripPage::transferIncome() {
    const std::int64_t id = selectedTrip();
    if (id < 1)
        return;
    if (!app_.rightGranted('N', "msg_25"))
        return;
    Dialogs& dialogs = app_.dialogs();
    // The income is booked for the vehicle the session is working with; it is not read from the
    // trip's record.
    const QString vehicle = app_.session.working.vehicle;
    if (vehicle.isEmpty()) {
        dialogs.showMessage(app_.texts, "msg_1", "msg_72", Dialogs::Kind::Warning, Dialogs::Ok);
        return;
    }
    const QString type = incomeType_->value();
    if (type.isEmpty()) {
        tellMissing(app_, "msg_1", {incomeType_});
        return;
    }
    const Dataset& ds = dataset();
    // The values are copied out of the current row, so the transfer itself works without the
    // page's dataset.
    triprecords::TripIncome trip;
    trip.id = id;
    trip.to = ds.value(u"TO");
    trip.name = ds.value(u"NAME");
    trip.dateFrom = ds.value(u"DATEFROM");
    trip.dateTo = ds.value(u"DATETO");
    trip.odometerStart = ds.value(u"ODOMETERSTART");
    trip.odometerEnd = ds.value(u"ODOMETEREND");
    trip.distance = ds.value(u"DISTANCE");
    trip.income = ds.value(u"INCOME");
    // Declared outside the block below because the result is needed after the wait cursor has
    // gone; the messages must not appear under it.
    triprecords::Transfer result = triprecords::Transfer::Done;
    {
        WaitCursor wait;
        result = triprecords::transferIncome(app_.db.connection(), trip, vehicle, type,
                                             app_.session.StatusUser, app_.clock().now());
    }
    // Only Done goes on past the switch. The other two outcomes show their warning and return,
    // which leaves the button enabled.
    switch (result) {
    case triprecords::Transfer::AlreadyTransferred:
        dialogs.showMessage(app_.texts, "msg_1", "msg_160", Dialogs::Kind::Warning, Dialogs::Ok);
        return;
    case triprecords::Transfer::TripClosed:
        dialogs.showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning, Dialogs::Ok);
        return;
    case triprecords::Transfer::Done:
        break;
    }
    // Prevents a second click for the same selection. Selecting the row again enables the button,
    // and a repeated transfer can then be answered with AlreadyTransferred.
    transfer_->setEnabled(false);
    dialogs.showMessage(app_.texts, "msg_63", "msg_159", Dialogs::Kind::Information, Dialogs::Ok);
}

// ---- the fuel and tire sheets ---------------------------------------------

void TripPage::linkedRowClick(const DatasetDefinition& dataset, QTableView* grid,
                              QPushButton* refresh, QPushButton* remove) {
    // Moves the dataset to the row clicked in the grid and sets the buttons by what it finds
    // there. remove may be null, as it is for the Tire sheet.
    Dataset& list = app_.db.dataset(dataset);
    const QModelIndex at = grid->currentIndex();
    // Grid rows count from 0 and records from 1, so row 0 is record 1. The comparison with the
    // record count keeps out an index left from a longer list.
    if (list.isOpen() && at.isValid() && at.row() < list.recordCount())
        list.setRecNo(at.row() + 1);
    const bool chosen = list.isOpen() && !list.isEmpty() && list.value(u"ID").toInt64(0) > 0;
    refresh->setEnabled(chosen);
    if (remove)
        remove->setEnabled(chosen);
}

void TripPage::DBGrid59CellClick() {
    guardedRun(QStringLiteral("DBGrid59CellClick"), [this] {
        linkedRowClick(trips::qryTripFuel, fuelGrid_, fuelRefresh_, fuelDelete_);
    });
}

void TripPage::DBGrid66CellClick() {
    guardedRun(QStringLiteral("DBGrid66CellClick"),
               [this] { linkedRowClick(trips::qryTripTire, tireGrid_, tireRefresh_, nullptr); });
}

void TripPage::btnCostRefresh4Click() {
    guardedRun(QStringLiteral("btnCostRefresh4Click"),
               [this] { refreshLinked(fuelRefresh_, fuelDelete_, fuelGrid_); });
}

void TripPage::btnCostRefresh5Click() {
    guardedRun(QStringLiteral("btnCostRefresh5Click"),
               [this] { refreshLinked(tireRefresh_, nullptr, tireGrid_); });
}

// Every dataset is read again (edits of the trip not yet saved are dropped
// first, after asking) and the trip is selected again.
void TripPage::refreshLinked(QPushButton* refresh, QPushButton* remove, QTableView* grid) {
    // Settled before anything is read again, because a reread would take the edits with it. If the
    // user declines, nothing at all is refreshed.
    if (hasPendingEdits()) {
        if (!app_.dropEditsConfirmed())
            return;
        btnCancelClick();
    }
    WaitCursor wait;
    Dataset& trips = dataset();
    // Remembered before the refresh, which may move the current row. An empty Value stands for no
    // trip and skips the search below.
    const Value id = trips.isOpen() && !trips.isEmpty() ? trips.value(u"ID") : Value();
    app_.db.RefreshAll();
    refresh->setEnabled(false);
    if (remove)
        remove->setEnabled(false);
    grid->resizeColumnsToContents();
    // Goes back to the trip that was selected. The result is not tested; the two calls below then
    // work with whichever row is current.
    if (!id.isNull() && trips.isOpen())
        trips.locate(u"ID", id);
    showData();
    // Goes through the same path as a click on the trip list, so the linked lists and the buttons
    // follow the trip.
    gridCellClick();
}

void TripPage::btnCostDelete4Click() {
    guardedRun(QStringLiteral("btnCostDelete4Click"), [this] { deleteFillUp(); });
}

// The chosen fill-up is deleted and its vehicle's consumption computed again
// from its odometer on.
void TripPage::deleteFillUp() {
    if (!app_.rightGranted('D', "msg_27"))
        return;
    const std::int64_t trip = selectedTrip();
    Connection& db = app_.db.connection();
    // The closed state is asked from the database, not from the row on screen, so a trip closed
    // elsewhere in the meantime counts too. The test applies only when the session freezes closed
    // records and a trip is selected.
    if (app_.session.ClosedFrozen && trip > 0 && triprecords::tripClosed(db, trip)) {
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    Dataset& list = app_.db.dataset(trips::qryTripFuel);
    // The same condition that enabled the button is tested again, since the list may have been
    // read anew since the click on its row.
    if (!list.isOpen() || list.isEmpty() || list.value(u"ID").toInt64(0) < 1)
        return;
    if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    // Vehicle and odometer are copied before the deletion, because afterwards the list stands on
    // another row or on none. A missing odometer becomes 0, and the new computation then starts
    // from 0.
    const QString vehicle = list.value(u"VEHICLEID").toString();
    const double odometer = list.value(u"ODOMETER").toDouble(0);
    list.deleteRecord();
    // Sends the deletion to the database. This has to come before recomputeConsumption, which
    // works on the connection and would otherwise still count the deleted fill-up.
    list.applyUpdates(db);
    fuelRefresh_->setEnabled(false);
    fuelDelete_->setEnabled(false);
    recomputeConsumption(vehicle, odometer);
    fuelGrid_->resizeColumnsToContents();
}

// Gathers the settings the computation needs from the vehicle's records and the program's options,
// then runs it from the given odometer on. After deleting a fill-up at 45200, those from 45200
// upwards are computed again and earlier ones keep their figures.
void TripPage::recomputeConsumption(const QString& vehicle, double from) {
    Connection& db = app_.db.connection();
    const FuelSummary summary = FuelStat(db, vehicle, app_.formats);
    ConsumptionParams params;
    params.fuelType1 = summary.fuelType1;
    params.fuelType2 = summary.fuelType2;
    // The number held in the summary is taken as the enumerator directly, so the values of
    // ConsumptionUnit must match the stored modes.
    params.unit = static_cast<ConsumptionUnit>(summary.consumptionMode);
    params.co2Kind = readCo2Kind(db, vehicle);
    params.odometerOffset = app_.ini.getFloat(keys::O_Offset, app_.formats);
    // The rounding follows the DefaultDecimal pattern, the same setting the travel order's
    // printout uses for its amounts.
    params.round = roundingByPattern(app_.ini.get(keys::DefaultDecimal), app_.formats);
    FuelAverageFrom(db, vehicle, params, from);
}
