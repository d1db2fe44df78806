/*
 * Lets the user keep movement records through a form and a read-only list, with an item filter in
 * the button bar. The base RecordPage is constructed from the declaration, which names the
 * dataset, columns and handlers; the constructor then builds the widgets and sets the quantity
 * format. The list loader and the filter buttons run their work inside guardedRun under their own
 * names. Filtering, resetting and liftListFilter all change the filter on the page's dataset and
 * then call showData to bring the display in step.
 */
#include "sites/movementpage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "sites/movementfilter.h"
#include "sites/sitegrids.h"
#include "sites/sitesdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraprow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

RecordPage::Declaration MovementPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab39");
    d.dataset = &sites::tblMovement;
    d.exportButton = QStringLiteral("btnExport23");
    d.record = QStringLiteral("Movement");
    d.grid = QStringLiteral("DBGrid55");
    d.colourRule = &kMovementColours;
    for (const char* column :
         {"ID", "NAME", "ITEM", "QUANTITY", "TYPE", "DATE", "FROM", "TO", "SITEFROM", "SITETO",
          "CLOSED", "CREATEDBY", "PARTKIT", "PARTKITITEM"})
        d.gridColumns << QString::fromLatin1(column);
    // The text ids follow the order of gridColumns, from title_55_0 for ID to title_55_11 for
    // CREATEDBY. A column inserted in between must leave the existing ids with their fields.
    d.columnTitles = {
        {"ID", "title_55_0"},       {"NAME", "title_55_1"},    {"ITEM", "title_55_2"},
        {"QUANTITY", "title_55_3"}, {"TYPE", "title_55_4"},    {"DATE", "title_55_5"},
        {"FROM", "title_55_6"},     {"TO", "title_55_7"},      {"SITEFROM", "title_55_8"},
        {"SITETO", "title_55_9"},   {"CLOSED", "title_55_10"}, {"CREATEDBY", "title_55_11"}};
    // The last two columns have no titles of the text table.
    d.columnTitles.push_back({.field = "PARTKIT", .design = "PartKit"});
    d.columnTitles.push_back({.field = "PARTKITITEM", .design = "PartKitItem"});
    d.editHandler = QStringLiteral("dbtrnsnameChange");
    d.gridHandler = QStringLiteral("DBGrid55CellClick");
    d.homeButton = QStringLiteral("btnHome41");
    d.listLoader = QStringLiteral("LoadTransactionLists");
    // Goes with the key mark in movementForm, which NAME alone carries.
    d.keysRequired = true;
    // A closed movement can still be deleted.
    d.closedRows = RecordPage::ClosedRows::SaveRefused;
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    return d;
}

namespace {

// What moved and how much; from where to where; when and of which kind.
form::Form movementForm() {
    form::Builder f;
    f.panel("pnMovement", "Movement");
    f.text("dbtrnsname", "Name", "NAME").key();
    f.text("dbtrnsitem", "Item / Partnumber", "ITEM");
    f.text("dbtrnsquantity", "Quantity", "QUANTITY");
    f.column();
    f.text("dbtrnsfrom", "From", "FROM");
    f.text("dbtrnsto", "To", "TO");
    // From and To above are free text, while both site fields offer the same list of sites, each
    // with its own plus button.
    f.lookup("dbtrnssitefrom", "Site From", "SITEFROM").offers(offers::sites).plus("btnadd79");
    f.lookup("dbtrnssiteto", "Site To", "SITETO").offers(offers::sites).plus("btnadd80");
    f.column();
    f.date("dbtrnsdate", "Date", "DATE");
    f.lookup("dbtrnstype", "Type", "TYPE").offers(offers::list(42)).plus("btnadd50");
    f.check("dbtrnsclosed", "Closed", "CLOSED");
    return f.form();
}

} // namespace

// pageDeclaration is static, so it can be called here before the base class has been constructed.
MovementPage::MovementPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    buildWidgets();
    // Shows up to four decimals and no trailing zeros, so 2.5 stays 2.5 and 3 stays 3.
    model()->setNumberFormat(QStringLiteral("QUANTITY"), QStringLiteral("0.####"));
}

// The button bar with the item filter, the form and the list.
void MovementPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        row->addSpacing(12);
        row->addWidget(
            named(new QLabel(QStringLiteral("Item / Partnumber"), bar), "lbmovementfilter"));
        // Kept in a member because btnMovementFilterClick reads its text later; the label and the
        // two buttons need no access after this function and stay local.
        movementfilter = named<QLineEdit>(bar, "movementfilter");
        movementfilter->setMinimumWidth(140);
        row->addWidget(movementfilter);
        QPushButton* filter = namedButton(bar, "btnMovementFilter", "Filter");
        QPushButton* reset = namedButton(bar, "btnMovementFilterReset", "Reset");
        row->addWidget(filter);
        row->addWidget(reset);
        connect(filter, &QPushButton::clicked, this, &MovementPage::btnMovementFilterClick);
        connect(reset, &QPushButton::clicked, this, &MovementPage::btnMovementFilterResetClick);
    }));
    // One description serves twice: the fields are built from it here, and attachForm receives it
    // at the end, when both the fields and the grid exist.
    const form::Form form = movementForm();
    QWidget* body = form::build(form, this, app_.formats, app_.texts);
    pagelayout::addForm(column, body);
    // The object name has to agree with d.grid in the declaration and with the grid named in
    // kMovementColours.
    auto* grid = named(new GridView(this), "DBGrid55");
    // Rows are changed through the form, not by typing into the cells.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    pagelayout::addGrid(column, grid);
    attachForm(form);
}

void MovementPage::DBGrid55CellClick() {
    gridCellClick();
}

// The declaration names this slot as its list loader, and the switch in the page registration runs
// it before the page step, so a rename must reach those places too.
void MovementPage::LoadTransactionLists() {
    guardedRun(QStringLiteral("LoadTransactionLists"), [this] { loadLists(); });
}

// Only the rows whose item is exactly the typed text stay in the list.
void MovementPage::btnMovementFilterClick() {
    guardedRun(QStringLiteral("btnMovementFilterClick"), [this] {
        WaitCursor wait;
        // The text is taken as typed, without trimming, and compared with regard to case: "a12" or
        // "A12" with a blank after it does not find the item "A12".
        const QString item = movementfilter->text();
        Dataset& ds = dataset();
        // The earlier filter goes first, so filtering for one item and then another shows the rows
        // of the second, not those that pass both.
        ds.clearFilter();
        // The row test and the text express the same condition; for a typed A12 the text is
        // ITEM=A12.
        ds.setFilter(movementItemFilter(item), QStringLiteral("ITEM=%1").arg(item));
        showData();
    });
}

// The whole list again; the typed item stays for the next filter.
void MovementPage::btnMovementFilterResetClick() {
    guardedRun(QStringLiteral("btnMovementFilterResetClick"), [this] {
        WaitCursor wait;
        dataset().clearFilter();
        showData();
    });
}

// The remembered row lies beyond the filtered list: the filter goes; the
// user is told so.
bool MovementPage::liftListFilter() {
    // Does the work of the Reset button without a guard of its own, so an exception passes on to
    // the caller.
    dataset().clearFilter();
    showData();
    return false;
}
