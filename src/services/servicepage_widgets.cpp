// The Service page's controls: the form, the list and, under it, the
// selected service's lines and documents.
#include "services/servicepage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "services/servicegrids.h"
#include "services/servicelinespage.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/gridstyle.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <string_view>

namespace {

// Basic Data: when, what and what it cost, each amount with its "taxable"
// box (and the part and labor costs with their lamps). Others: references,
// due values, who did it and why.
form::Form serviceForm() {
    // Calls run in screen order: tab and column open a new place, beside puts the next control
    // next to the one before. Each field names its control, its caption and its field in the
    // service row. The control names are also used elsewhere, as buildWidgets does with
    // costproblem4, so a rename has to be made in both places.
    form::Builder f("PageControl9");
    f.tab("stab1", "Basic Data");
    f.date("dbservicedate", "Date", "DATE");
    f.text("dbserviceodometer", "Odometer", "ODOMETER");
    f.text("dbservicename", "Name", "NAME");
    f.text("dbservicetax", "Tax", "TAX");
    f.text("dbservicetotalcost", "Total cost", "TOTALCOST");
    f.beside().button("btncalcservicecost", "=").hint("Tax and total cost");
    f.column();
    // Per row: the amount's control, caption and field, then the control and field of its taxable
    // box. A new amount needs all five entries, since an omitted one would be a null pointer.
    const char* const amounts[][5] = {
        {"dbservicepartcost", "Part cost", "PARTCOST", "dbservicetaxable1", "TAXABLE1"},
        {"dbservicematerialcost", "Material cost", "MATERIALCOST", "dbservicetaxable2", "TAXABLE2"},
        {"dbservicelaborcost", "Labor cost", "LABORCOST", "dbservicetaxable3", "TAXABLE3"},
        {"dbserviceothercost", "Other cost", "OTHERCOST", "dbservicetaxable4", "TAXABLE4"},
        {"dbservicediscountcost", "Discount", "DISCOUNT", "dbservicetaxable5", "TAXABLE5"},
    };
    // The first row gives an edit for PARTCOST, a box for TAXABLE1 and, through the first test
    // below, the lamp costproblem4. MATERIALCOST matches neither test and gets no lamp.
    for (const auto& a : amounts) {
        f.text(a[0], a[1], a[2]);
        f.beside().check(a[3], "taxable", a[4]);
        // The string_view makes this compare characters; == on two plain char pointers would
        // compare addresses.
        if (a[2] == std::string_view("PARTCOST"))
            f.beside()
                .label("costproblem4", "\u25CF")
                .hint("Part cost differs from the parts' sum");
        if (a[2] == std::string_view("LABORCOST"))
            f.beside()
                .label("costproblem5", "\u25CF")
                .hint("Labor cost differs from the labor lines' sum");
    }
    f.column();
    f.radios("gbservicetype", "Type", "TYPE",
             {"Maintenance", "Repair", "Other", "Recall", "Warranty"});
    f.column();
    f.check("dbserviceinwarranty", "in warranty", "INWARRANTY");
    f.check("dbserviceclosed", "Closed", "CLOSED");
    // Despite its control name this box is bound to UNPLANNED, not to CLOSED; dbservicereference1
    // below is likewise bound to TRIPID, not to REFERENCE.
    f.check("dbserviceclosed1", "Unplanned", "UNPLANNED");

    f.tab("stab2", "Others");
    f.text("dbservicereference", "Reference", "REFERENCE");
    f.date("dbserviceduedate", "Due date", "DUEDATE");
    f.text("dbservicedueodometer", "Due odometer", "DUEODOMETER");
    f.date("dbserviceclosedate", "Close date", "CLOSEDATE");
    f.text("dbservicereference1", "Trip ID", "TRIPID");
    f.column();
    f.lookup("dbservicetechnician", "Technician", "TECHNICIAN")
        .offers(offers::people(offers::Technician))
        .plus("btnadd57");
    f.lookup("dbservicegarage", "Garage", "GARAGE")
        .offers(offers::partners(offers::Garage))
        .plus("btnadd58");
    f.lookup("dbserviceaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd95");
    f.lookup("dbservicesymptom", "Symptom", "SYMPTOM").offers(offers::list(46)).plus("btnadd106");
    f.lookup("dbservicecause", "Cause", "CAUSE").offers(offers::list(47)).plus("btnadd107");
    f.column();
    f.memo("dbservicenote", "Note", "NOTE", 5);
    return f.form();
}

} // namespace

void ServicePage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar());
    // One description serves twice: form::build makes the controls from it and form::bindings
    // gives attach their links to the fields, so a control is added or renamed in one place.
    const form::Form form = serviceForm();
    QWidget* body = form::build(form, this, app_.formats, app_.texts);
    pagelayout::addForm(column, body);
    auto* grid = named<GridView>(this, "DBGrid9");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The lines panel below takes the height of three more rows.
    pagelayout::addGrid(column, grid, 2);
    pnPObottom1_ = buildLinesPanel();
    pagelayout::addPanel(column, pnPObottom1_, 205);
    attach(form::bindings(form));

    // The lamps exist once form::build has run. findChild returns null for a name it does not
    // find, and the loop below needs both pointers, so the names must match those in serviceForm.
    costproblem4_ = findChild<QLabel*>(QStringLiteral("costproblem4"));
    costproblem5_ = findChild<QLabel*>(QStringLiteral("costproblem5"));
    for (QLabel* lamp : {costproblem4_, costproblem5_}) {
        // The palette is copied, changed and set back, since a widget hands out its palette
        // read-only; WindowText is the colour of the dot.
        QPalette p = lamp->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        lamp->setPalette(p);
        // Hidden until a comparison of the costs finds a difference.
        lamp->hide();
    }
}

// Under the list, what works on the selected service: the stock it may
// take parts and kits from, its part lines, the labor tasks of the
// catalogue, its labor lines and its documents.
QWidget* ServicePage::buildLinesPanel() {
    // Each available list stands before the lines it feeds, so the tabs run from choosing to
    // chosen. The two sheets are built on *stock_ and *tasks_, which therefore must exist before
    // this runs.
    auto* panel = named<QWidget>(this, "pnPObottom1");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = named<QTabWidget>(panel, "PageControl4");
    layout->addWidget(tabs);

    tabs->addTab(buildStockSheet(tabs), QStringLiteral("Available Parts"));
    partLines = new ServiceLinesPage(app_, ServiceLinesPage::Kind::Parts, shell_, tabs);
    tabs->addTab(partLines, QStringLiteral("Added Parts and Kits"));
    tabs->addTab(buildTaskSheet(tabs), QStringLiteral("Available Labor Tasks"));
    laborLines = new ServiceLinesPage(app_, ServiceLinesPage::Kind::Labor, shell_, tabs);
    tabs->addTab(laborLines, QStringLiteral("Added Labor Tasks"));
    addChildPage(partLines);
    addChildPage(laborLines);
    // Borrowed pointers into the two line pages, which let this page's own code reach their grids,
    // sums and update buttons directly. They can be fetched once both pages are created and must
    // not be deleted here.
    DBGrid37 = partLines->grid();
    DBGrid68 = laborLines->grid();
    totalcost4_ = partLines->totalEdit();
    btnCostUpdate4_ = partLines->updateButton();
    totalcost6_ = laborLines->totalEdit();
    btnCostUpdate5_ = laborLines->updateButton();

    auto* docPage = named<QWidget>(tabs, "TabSheet84");
    tabs->addTab(docPage, QStringLiteral("Documents"));
    auto* docLayout = new QVBoxLayout(docPage);
    auto* docBar = new QHBoxLayout;
    docLayout->addLayout(docBar);
    btnAddServiceDocument_ = namedButton(docPage, "btnAddServiceDocument", "Add document");
    btnOpenDocument1_ = namedButton(docPage, "btnOpenDocument1", "Open File");
    btnOpenDocument1_->setEnabled(false);
    docBar->addWidget(btnAddServiceDocument_);
    docBar->addWidget(btnOpenDocument1_);
    docBar->addStretch();
    DBGrid75 = pagelayout::listGrid(docPage, "DBGrid75");
    docLayout->addWidget(DBGrid75);
    // The grid is the model's parent and deletes it, while documents_ is a reference to a dataset
    // owned elsewhere.
    auto* documents = new DatasetModel(documents_, app_.formats, DBGrid75);
    documents->setFields({QStringLiteral("ID"), QStringLiteral("VEHICLEID"), QStringLiteral("NAME"),
                          QStringLiteral("EXPIRATION"), QStringLiteral("ACTIVE")});
    DBGrid75->setModel(documents);
    // The odometer is passed as a function, so that the colouring can ask for the working
    // vehicle's present value instead of one fixed when the page was built.
    styleGrid(
        *DBGrid75, *documents, app_, [this] { return app_.session.working.odometer(); },
        &kServiceDocumentColours);
    return panel;
}

namespace {

// An available list: its buttons above, the grid over an ad-hoc query under.
QTableView* availableList(QWidget* page, const char* gridName, Dataset& dataset,
                          const ColumnTitles& columns, AppContext& app,
                          const std::function<QString()>& odometer, const GridColourRule& rule) {
    // Both available lists are made here and differ in dataset, columns and colour rule. The
    // dataset may still be closed at this point: the Load buttons open it later.
    auto* grid = pagelayout::listGrid(page, gridName);
    auto* model = new DatasetModel(dataset, app.formats, grid);
    model->setColumns(app.texts, columns);
    // One set of formats covers both lists: the first three fields belong to the stock, the last
    // three to the labor tasks. The pattern shows up to four decimals without trailing zeros, so
    // 2.5 stays 2.5 and 3 stays 3.
    for (const char* field :
         {"INSTOCK", "UNITPRICE", "WARRANTYODO", "STDHOUR", "STDLABRPRICE", "TOTALLABPRICE"})
        model->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    grid->setModel(model);
    // The rule is passed on by address, so a caller should give an object that lives as long as
    // the grid, not a temporary.
    styleGrid(*grid, *model, app, odometer, &rule);
    return grid;
}

} // namespace

QWidget* ServicePage::buildStockSheet(QWidget* parent) {
    auto* page = named<QWidget>(parent, "TabSheet11");
    auto* v = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    auto* loadParts = namedButton(page, "btnLoadServiceParts", "Load parts");
    auto* loadKits = namedButton(page, "btnLoadServicePartKits", "Load part kits");
    btnAddServiceParts_ = namedButton(page, "btnAddServiceParts", "Add part to the Service");
    btnAddServiceParts_->setEnabled(false);
    for (QPushButton* b : {loadParts, loadKits, btnAddServiceParts_})
        bar->addWidget(b);
    bar->addStretch();
    // The columns affect the display alone: clickedId takes ID from the dataset, not from a cell,
    // so reordering them here does not change what is added.
    DBGrid36 = availableList(
        page, "DBGrid36", *stock_,
        ColumnTitles{{"ID"},
                     {"PARTNUMBER"},
                     {"SUPPLIERID"},
                     {"NAME"},
                     {"INSTOCK"},
                     {"MANUFACTURER"},
                     {"DEALER"},
                     {"UNITPRICE"},
                     {"LOCATION"},
                     {"BIN"},
                     {"POID"},
                     {"POUSERID"},
                     {"USEUP"},
                     {"WARRANTYDAY"},
                     {"WARRANTYODO"},
                     {"SITE"},
                     {"PARTKIT"}},
        app_, [this] { return app_.session.working.odometer(); }, kStockPartColours);
    v->addWidget(DBGrid36);
    connect(loadParts, &QPushButton::clicked, this, &ServicePage::btnLoadServicePartsClick);
    connect(loadKits, &QPushButton::clicked, this, &ServicePage::btnLoadServicePartKitsClick);
    connect(btnAddServiceParts_, &QPushButton::clicked, this,
            &ServicePage::btnAddServicePartsClick);
    // Loading fills the grid, a click here enables the add button, and that button then takes from
    // the row that is current.
    connect(DBGrid36, &QTableView::clicked, this, &ServicePage::DBGrid36CellClick);
    return page;
}

QWidget* ServicePage::buildTaskSheet(QWidget* parent) {
    auto* page = named<QWidget>(parent, "TabSheet57");
    auto* v = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    auto* load = namedButton(page, "btnLoadLaborTasks", "Load labor tasks");
    btnAddLaborTask_ = namedButton(page, "btnAddLaborTask", "Add labor task to the Service");
    btnAddLaborTask_->setEnabled(false);
    bar->addWidget(load);
    bar->addWidget(btnAddLaborTask_);
    bar->addStretch();
    DBGrid67 = availableList(
        page, "DBGrid67", *tasks_,
        ColumnTitles{{"ID", "title_67_0"},
                     {"CODE", "title_67_1"},
                     {"CATEGORY", "title_67_2"},
                     {"NAME", "title_67_3"},
                     {"SUBJECT", "title_67_4"},
                     {"STDHOUR", "title_67_5"},
                     {"STDLABRPRICE", "title_67_6"},
                     {"TOTALLABPRICE", "title_67_7"}},
        app_, [this] { return app_.session.working.odometer(); }, kLaborTaskColours);
    v->addWidget(DBGrid67);
    connect(load, &QPushButton::clicked, this, &ServicePage::btnLoadLaborTasksClick);
    connect(btnAddLaborTask_, &QPushButton::clicked, this, &ServicePage::btnAddLaborTaskClick);
    // As with the stock, the click is what can enable the add button; loading the tasks again
    // turns it off.
    connect(DBGrid67, &QTableView::clicked, this, &ServicePage::DBGrid67CellClick);
    return page;
}
