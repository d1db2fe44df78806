// The Service page's controls: the form, the list and, under it, the
// selected service's lines and documents.
#include "services/servicepage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/gridstyle.h"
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
    form::Builder f("PageControl9");
    f.tab("stab1", "Basic Data");
    f.date("dbservicedate", "Date", "DATE");
    f.text("dbserviceodometer", "Odometer", "ODOMETER");
    f.text("dbservicename", "Name", "NAME");
    f.text("dbservicetax", "Tax", "TAX");
    f.text("dbservicetotalcost", "Total cost", "TOTALCOST");
    f.beside().button("btncalcservicecost", "=").hint("Tax and total cost");
    f.column();
    const char* const amounts[][5] = {
        {"dbservicepartcost", "Part cost", "PARTCOST", "dbservicetaxable1", "TAXABLE1"},
        {"dbservicematerialcost", "Material cost", "MATERIALCOST", "dbservicetaxable2", "TAXABLE2"},
        {"dbservicelaborcost", "Labor cost", "LABORCOST", "dbservicetaxable3", "TAXABLE3"},
        {"dbserviceothercost", "Other cost", "OTHERCOST", "dbservicetaxable4", "TAXABLE4"},
        {"dbservicediscountcost", "Discount", "DISCOUNT", "dbservicetaxable5", "TAXABLE5"},
    };
    for (const auto& a : amounts) {
        f.text(a[0], a[1], a[2]);
        f.beside().check(a[3], "taxable", a[4]);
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
    f.check("dbserviceclosed1", "Unplanned", "UNPLANNED");

    f.tab("stab2", "Others");
    f.text("dbservicereference", "Reference", "REFERENCE");
    f.date("dbserviceduedate", "Due date", "DUEDATE");
    f.text("dbservicedueodometer", "Due odometer", "DUEODOMETER");
    f.date("dbserviceclosedate", "Close date", "CLOSEDATE");
    f.text("dbservicereference1", "Trip ID", "TRIPID");
    f.column();
    f.lookup("dbservicetechnician", "Technician", "TECHNICIAN");
    f.lookup("dbservicegarage", "Garage", "GARAGE");
    f.lookup("dbserviceaccount", "Account", "ACCOUNT");
    f.lookup("dbservicesymptom", "Symptom", "SYMPTOM");
    f.lookup("dbservicecause", "Cause", "CAUSE");
    f.column();
    f.memo("dbservicenote", "Note", "NOTE", 5);
    return f.form();
}

QTableView* linesGrid(QWidget* parent, const char* name) {
    auto* grid = named<QTableView>(parent, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace

void ServicePage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar());
    const form::Form form = serviceForm();
    QWidget* body = form::build(form, this, app_.formats);
    pagelayout::addForm(column, body);
    auto* grid = named<QTableView>(this, "DBGrid9");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    pagelayout::addGrid(column, grid);
    pnPObottom1_ = buildLinesPanel();
    column->addWidget(pnPObottom1_);
    attach(form::bindings(form));

    costproblem4_ = findChild<QLabel*>(QStringLiteral("costproblem4"));
    costproblem5_ = findChild<QLabel*>(QStringLiteral("costproblem5"));
    for (QLabel* lamp : {costproblem4_, costproblem5_}) {
        QPalette p = lamp->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        lamp->setPalette(p);
        lamp->hide();
    }
}

// The selected service's part lines, labor lines and documents.
QWidget* ServicePage::buildLinesPanel() {
    auto* panel = named<QWidget>(this, "pnPObottom1");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = named<QTabWidget>(panel, "PageControl4");
    layout->addWidget(tabs);

    const auto sheet = [&](const char* name, const char* caption) {
        auto* page = named<QWidget>(tabs, name);
        tabs->addTab(page, QString::fromLatin1(caption));
        auto* v = new QVBoxLayout(page);
        auto* bar = new QHBoxLayout;
        v->addLayout(bar);
        return std::pair{v, bar};
    };
    const auto total = [&](QWidget* page, QHBoxLayout* bar, const char* edit, const char* update,
                           QLineEdit*& editOut, QPushButton*& updateOut) {
        bar->addWidget(new QLabel(QStringLiteral("Total cost"), page));
        editOut = named<QLineEdit>(page, edit);
        editOut->setReadOnly(true);
        bar->addWidget(editOut);
        updateOut = namedButton(page, update, "Update with SUM");
        updateOut->setEnabled(false);
        bar->addWidget(updateOut);
        bar->addStretch();
    };

    auto [partsLayout, partsBar] = sheet("TabSheet12", "Added Parts and Kits");
    QWidget* partsPage = tabs->widget(0);
    total(partsPage, partsBar, "totalcost4", "btnCostUpdate4", totalcost4_, btnCostUpdate4_);
    DBGrid37 = linesGrid(partsPage, "DBGrid37");
    partsLayout->addWidget(DBGrid37);

    auto [laborLayout, laborBar] = sheet("TabSheet58", "Added Labor Tasks");
    QWidget* laborPage = tabs->widget(1);
    total(laborPage, laborBar, "totalcost6", "btnCostUpdate5", totalcost6_, btnCostUpdate5_);
    DBGrid68 = linesGrid(laborPage, "DBGrid68");
    laborLayout->addWidget(DBGrid68);

    auto [docLayout, docBar] = sheet("TabSheet84", "Documents");
    QWidget* docPage = tabs->widget(2);
    btnAddServiceDocument_ = namedButton(docPage, "btnAddServiceDocument", "Add document");
    btnOpenDocument1_ = namedButton(docPage, "btnOpenDocument1", "Open File");
    btnOpenDocument1_->setEnabled(false);
    docBar->addWidget(btnAddServiceDocument_);
    docBar->addWidget(btnOpenDocument1_);
    docBar->addStretch();
    DBGrid75 = linesGrid(docPage, "DBGrid75");
    docLayout->addWidget(DBGrid75);

    const auto model = [this](QTableView* grid, const char* dataset,
                              std::initializer_list<const char*> fields, int titles) {
        auto* m =
            new DatasetModel(app_.db.dataset(QString::fromLatin1(dataset)), app_.formats, grid);
        QStringList columns;
        for (const char* f : fields)
            columns << QString::fromLatin1(f);
        m->setFields(columns);
        if (titles >= 0)
            m->setGridTitles(app_.texts, titles);
        grid->setModel(m);
        styleGrid(*grid, *m, app_, [this] { return shell_.currentOdometer(); });
        return m;
    };
    partsModel_ = model(DBGrid37, "qryServicePart",
                        {"ID", "SID", "PIID", "PARTNUMBER", "SUPPLIERID", "NAME", "QUANTITY",
                         "UNITPRICE", "TOTALPRICE", "WARRANTYDAY", "WARRANTYODO", "PARTKIT"},
                        37);
    laborModel_ = model(DBGrid68, "qryServiceLabor",
                        {"ID", "CODE", "CATEGORY", "NAME", "SUBJECT", "STDHOUR", "STDLABRPRICE",
                         "TOTALLABPRICE", "DONEBYNAME", "NOTE"},
                        68);
    documentsModel_ = model(DBGrid75, "qryServiceDocuments",
                            {"ID", "VEHICLEID", "NAME", "EXPIRATION", "ACTIVE"}, -1);
    for (DatasetModel* m : {partsModel_, laborModel_})
        for (const char* field :
             {"QUANTITY", "UNITPRICE", "TOTALPRICE", "STDHOUR", "STDLABRPRICE", "TOTALLABPRICE"})
            m->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    panel->setFixedHeight(140);
    return panel;
}
