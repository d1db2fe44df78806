#include "masterdata/partnerpage.h"

#include "base/appcontext.h"
#include "base/listloaders.h"
#include "data/dataset.h"
#include "ui/datasetmodel.h"
#include "ui/listfilters.h"
#include "ui/spreadsheetexport.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace {

RecordPage::Declaration partnerDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab21");
    d.dataset = QStringLiteral("tblPartner");
    d.record = QStringLiteral("Contact");
    d.grid = QStringLiteral("DBGrid19");
    d.editHandler = QStringLiteral("dbcontactnameChange");
    d.gridHandler = QStringLiteral("DBGrid19CellClick");
    d.homeButton = QStringLiteral("btnHome16");
    d.subTabs = QStringLiteral("pgpartner");
    d.filterNumber = QStringLiteral("7");
    d.keyControls = {QStringLiteral("dbcontactname")};
    d.required = {{QStringLiteral("dbcontactname"), "msg_1", "msg_39"}};
    d.siteBound = true;
    return d;
}

// The grid shows these columns of PARTNER, titled title_19_0 ... title_19_6.
// The columns the list grid shows, in order.
QStringList gridFields() {
    return {QStringLiteral("CODE"),    QStringLiteral("COMPANY"),   QStringLiteral("NAME"),
            QStringLiteral("CONTACT"), QStringLiteral("OTHERTYPE"), QStringLiteral("SITE"),
            QStringLiteral("ACTIVE")};
}

// The charges of the "Extra Costs" tab: the amount and its "%" flag.
struct Charge {
    const char* edit;
    const char* field;
    const char* caption;
    const char* percentBox;
    const char* percentField;
};
constexpr std::array<Charge, 6> kCharges{{
    {"dbpartnerextrapartcost", "PARTCOST", "Part cost", "dbpartnerextrapercent1", "PERCENT1"},
    {"dbpartnerextramaterialcost", "MATERIALCOST", "Material cost", "dbpartnerextrapercent2",
     "PERCENT2"},
    {"dbpartnerextralaborcost", "LABORCOST", "Labor cost", "dbpartnerextrapercent3", "PERCENT3"},
    {"dbpartnerextraothercost", "OTHERCOST", "Other cost", "dbpartnerextrapercent4", "PERCENT4"},
    {"dbpartnerextradiscountcost", "DISCOUNTCOST", "Discount", "dbpartnerextrapercent5",
     "PERCENT5"},
    {"dbpartnerextrafreightcost", "FREIGHTCOST", "Freight cost", "dbpartnerextrapercent6",
     "PERCENT6"},
}};

std::vector<FieldBinder::Binding> partnerBindings() {
    const auto b = [](const char* control, const char* field) {
        return FieldBinder::Binding{QString::fromLatin1(control), QString::fromLatin1(field)};
    };
    std::vector<FieldBinder::Binding> list{
        b("dbcontactname", "NAME"),
        b("dbcontactcode", "CODE"),
        b("dbcontactcompany", "COMPANY"),
        b("dbcontactpetrolstation", "PETROLSTATION"),
        b("dbcontactgarage", "GARAGE"),
        b("dbcontactretailer", "DEALER"),
        b("dbcontactmanufacturer", "MANUFACTURER"),
        b("dbcontactcustomer", "CUSTOMER"),
        b("dbcontactpetrolstation1", "TRIP"),
        b("dbcontactother", "OTHER"),
        b("dbcontactownlocation", "OWNLOCATION"),
        b("dbcontactother1", "ACTIVE"),
        b("dbcontactothertype", "OTHERTYPE"),
        b("dbcontactsite", "SITE"),
        b("dbcontacttaxid", "TAXID"),
        b("dbcontactpo", "OVERALLPO"),
        b("dbcontactlaborrate", "LABORRATE"),
        b("dbcontactnote", "NOTE"),
        b("dbcontact", "CONTACT"),
        b("dbcontactphone", "PHONE"),
        b("dbcontactmobile", "MOBILE"),
        b("dbcontactemail", "EMAIL"),
        b("dbcontactwebsite", "WEBSITE"),
        b("dbcontactcountry", "COUNTRY"),
        b("dbcontactcity", "CITY"),
        b("dbcontactstate", "STATE"),
        b("dbcontactpostalcode", "POSTALCODE"),
        b("dbcontactaddress", "ADDRESS"),
    };
    for (const Charge& c : kCharges) {
        list.push_back(b(c.edit, c.field));
        list.push_back(b(c.percentBox, c.percentField));
    }
    return list;
}

} // namespace

PartnerPage::PartnerPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, partnerDeclaration(), shell, parent) {
    buildWidgets();
    auto* list = new DatasetModel(dataset(), app.formats, DBGrid19);
    list->setFields(gridFields());
    list->setGridTitles(app.texts, 19);
    DBGrid19->setModel(list);
    attach(partnerBindings());
    connectHandlers();
    all7->setChecked(true);
}

void PartnerPage::buildWidgets() {
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildTopBar());

    pgpartner = named(new QTabWidget(this), "pgpartner");
    pgpartner->addTab(buildDataTab(), QStringLiteral("Data"));
    pgpartner->addTab(buildContactTab(), QStringLiteral("Contact"));
    pgpartner->addTab(buildExtraCostsTab(), QStringLiteral("Extra Costs"));
    pagelayout::addForm(page, pgpartner);

    DBGrid19 = named(new QTableView(this), "DBGrid19");
    DBGrid19->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid19->verticalHeader()->hide();
    pagelayout::addGrid(page, DBGrid19);
}

QWidget* PartnerPage::buildTopBar() {
    auto* bar = new QWidget(this);
    auto* top = new QHBoxLayout(bar);
    top->setContentsMargins(0, 0, 0, 0);
    const auto addButton = [&](const char* name, const char* caption, bool enabled) {
        auto* b = named(new QPushButton(QString::fromLatin1(caption), bar), name);
        b->setEnabled(enabled);
        top->addWidget(b);
    };
    addButton("btnNewContact", "New", true);
    addButton("btnSaveContact", "Save", false);
    addButton("btnDeleteContact", "Delete", false);
    addButton("btnCancelContact", "Cancel", false);
    addButton("btnRefreshContact", "Refresh", false);
    top->addSpacing(12);
    all7 = named(new QRadioButton(QStringLiteral("All"), bar), "all7");
    active7 = named(new QRadioButton(QStringLiteral("Active"), bar), "active7");
    inactive7 = named(new QRadioButton(QStringLiteral("Inactive"), bar), "inactive7");
    top->addWidget(all7);
    top->addWidget(active7);
    top->addWidget(inactive7);
    top->addSpacing(12);
    addButton("btnExport12", "Export", true);
    addButton("btnFirst11", "First", true);
    addButton("btnLast11", "Last", true);
    top->addStretch();
    addButton("btnHome16", "Main", true);
    return bar;
}

QWidget* PartnerPage::buildDataTab() {
    auto* tab = named(new QWidget, "tsPartnerData");
    auto* columns = new QHBoxLayout(tab);
    auto* form = new QFormLayout;
    const auto addEdit = [&](const char* name, const char* caption) {
        form->addRow(QString::fromLatin1(caption), named(new QLineEdit(tab), name));
    };
    addEdit("dbcontactname", "Name");
    addEdit("dbcontactcode", "Code");
    addEdit("dbcontactcompany", "Company");
    dbcontactothertype = named(new LookupCombo(tab), "dbcontactothertype");
    form->addRow(QStringLiteral("Other type"), dbcontactothertype);
    dbcontactsite = named(new LookupCombo(tab), "dbcontactsite");
    form->addRow(QStringLiteral("Site"), dbcontactsite);
    addEdit("dbcontacttaxid", "Tax ID");
    addEdit("dbcontactpo", "Overall PO");
    addEdit("dbcontactlaborrate", "Labor rate");
    columns->addLayout(form, 1);

    auto* flags = new QVBoxLayout;
    const auto addCheck = [&](const char* name, const char* caption) {
        flags->addWidget(named(new QCheckBox(QString::fromLatin1(caption), tab), name));
    };
    addCheck("dbcontactpetrolstation", "Petrol station");
    addCheck("dbcontactgarage", "Garage");
    addCheck("dbcontactretailer", "Dealer/supplier");
    addCheck("dbcontactmanufacturer", "Manufacturer");
    addCheck("dbcontactcustomer", "Customer");
    addCheck("dbcontactpetrolstation1", "Trip location");
    addCheck("dbcontactother", "Other");
    addCheck("dbcontactownlocation", "Own Location");
    addCheck("dbcontactother1", "Active");
    flags->addStretch();
    columns->addLayout(flags);

    auto* note = new QVBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("Note"), tab));
    auto* memo = named(new QPlainTextEdit(tab), "dbcontactnote");
    pagelayout::setMemoLines(memo, 6);
    note->addWidget(memo);
    note->addStretch();
    columns->addLayout(note, 1);
    return tab;
}

QWidget* PartnerPage::buildContactTab() {
    auto* tab = named(new QWidget, "tsPartnerContact");
    auto* form = new QFormLayout(tab);
    const auto addEdit = [&](const char* name, const char* caption) {
        form->addRow(QString::fromLatin1(caption), named(new QLineEdit(tab), name));
    };
    addEdit("dbcontact", "Contact Name");
    addEdit("dbcontactphone", "Phone");
    addEdit("dbcontactmobile", "Mobile");
    addEdit("dbcontactemail", "Email");
    addEdit("dbcontactwebsite", "Website");
    addEdit("dbcontactcountry", "Country");
    addEdit("dbcontactcity", "City");
    addEdit("dbcontactstate", "State");
    addEdit("dbcontactpostalcode", "Postal code");
    addEdit("dbcontactaddress", "Address");
    return tab;
}

QWidget* PartnerPage::buildExtraCostsTab() {
    auto* tab = named(new QWidget, "tsPartnerExtraCosts");
    auto* grid = new QGridLayout(tab);
    int row = 0;
    for (const Charge& c : kCharges) {
        grid->addWidget(new QLabel(QString::fromLatin1(c.caption), tab), row, 0);
        grid->addWidget(named(new QLineEdit(tab), c.edit), row, 1);
        auto* percent = named(new QCheckBox(QStringLiteral("%"), tab), c.percentBox);
        percent->setToolTip(QStringLiteral("% value / taxable"));
        grid->addWidget(percent, row, 2);
        ++row;
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    return tab;
}

void PartnerPage::connectHandlers() {
    // Refresh runs without the list loader.
    QPushButton* refresh = button(QStringLiteral("btnRefreshContact"));
    disconnect(refresh, &QPushButton::clicked, this, &RecordPage::btnRefreshClick);
    connect(refresh, &QPushButton::clicked, this, &PartnerPage::btnRefreshContactClick);
}

void PartnerPage::LoadContactLists() {
    guardedRun(QStringLiteral("LoadContactLists"), [this] { loadLists(); });
}

void PartnerPage::loadLists() {
    if (refreshing_)
        return;
    runListLoader(QStringLiteral("LoadContactLists"));
}

void PartnerPage::DBGrid19CellClick() {
    gridCellClick();
}

void PartnerPage::btnRefreshContactClick() {
    refreshing_ = true;
    btnRefreshClick();
    refreshing_ = false;
}
