// The Vehicle page's controls.
#include "vehicles/vehiclepage.h"

#include "base/appcontext.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/picturefield.h"
#include "ui/widgets/radiogroup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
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

namespace {

// Rows of labelled controls on a form; the form's widget owns them.
void edit(QFormLayout* form, const char* name, const char* caption) {
    form->addRow(QString::fromLatin1(caption), named<QLineEdit>(form->parentWidget(), name));
}

void memo(QFormLayout* form, const char* name, const char* caption) {
    auto* m = named<QPlainTextEdit>(form->parentWidget(), name);
    m->setMaximumHeight(70);
    form->addRow(QString::fromLatin1(caption), m);
}

void date(QFormLayout* form, const FormatSettings& formats, const char* name, const char* caption) {
    auto* d = named<DateEdit>(form->parentWidget(), name);
    d->setFormats(&formats);
    form->addRow(QString::fromLatin1(caption), d);
}

void combo(QFormLayout* form, const char* name, const char* caption) {
    form->addRow(QString::fromLatin1(caption), named<LookupCombo>(form->parentWidget(), name));
}

void check(QFormLayout* form, const char* name, const char* caption) {
    auto* c = named<QCheckBox>(form->parentWidget(), name);
    c->setText(QString::fromLatin1(caption));
    form->addRow(c);
}

QGroupBox* group(QWidget* parent, const char* caption) {
    return new QGroupBox(QString::fromLatin1(caption), parent);
}

RadioGroup* radioGroup(QWidget* parent, const char* name, const char* caption,
                       const QStringList& items) {
    auto* g = named<RadioGroup>(parent, name);
    g->setTitle(QString::fromLatin1(caption));
    QStringList values;
    for (int i = 1; i <= items.size(); ++i)
        values << QString::number(i);
    g->setItems(items, values);
    return g;
}

} // namespace

void VehiclePage::buildWidgets() {
    auto* page = new QVBoxLayout(this);
    const FormatSettings& formats = app_.formats;

    page->addWidget(buildButtonBar());

    vehiclepage = named<QTabWidget>(this, "vehiclepage");
    const auto tab = [this](const char* caption) {
        auto* w = new QWidget(vehiclepage);
        vehiclepage->addTab(w, QString::fromLatin1(caption));
        return w;
    };

    // 0 Picture
    QWidget* picture = tab("Picture");
    auto* p = new QVBoxLayout(picture);
    auto* pic = named<PictureField>(picture, "picvehicle");
    pic->setMinimumSize(240, 180);
    p->addWidget(pic, 1);
    auto* links = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"lblchangevehiclepic", "Change"}, {"lbclearvehiclepic", "Clear"}}) {
        auto* link = named<QLabel>(picture, name);
        link->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromLatin1(caption)));
        links->addWidget(link);
    }
    links->addStretch();
    p->addLayout(links);

    // 1 General
    QWidget* general = tab("General");
    auto* g = new QHBoxLayout(general);
    auto* identity = new QWidget(general);
    auto* id = new QFormLayout(identity);
    edit(id, "dbvehiclename", "Vehicle Unique ID");
    edit(id, "dbvehicleyear", "Production Year");
    edit(id, "dbvehiclemaker", "Maker");
    edit(id, "dbvehiclemodel", "Model");
    edit(id, "dbvehiclevin", "VIN");
    combo(id, "dbvehicletype", "Body Type");
    combo(id, "dbvehiclecategory", "Category");
    combo(id, "dbvehiclegroup", "Group");
    combo(id, "dbvehiclestatus", "Status");
    combo(id, "dbvehiclelocation", "Location");
    combo(id, "dbvehiclesite", "Site / location");
    combo(id, "dbvehicleaccount", "Account");
    memo(id, "dbvehiclenote", "Note");
    check(id, "dbvehicleactive", "Active");
    g->addWidget(identity);
    auto* side = new QVBoxLayout;
    auto* driver = group(general, "Driver (partner)");
    auto* d = new QFormLayout(driver);
    combo(d, "dbvehicledriver", "Name");
    memo(d, "dbvehicledrivernote", "Note");
    side->addWidget(driver);
    auto* cards = group(general, "Cards");
    auto* c = new QFormLayout(cards);
    edit(c, "dbvehicleezpass", "E-ZPass");
    edit(c, "dbvehiclefuelcard", "Fuel Card");
    side->addWidget(cards);
    auto* alarms = group(general, "Alarms");
    auto* a = new QFormLayout(alarms);
    edit(a, "dbvehiclealarm1", "Fuel consumption less than");
    edit(a, "dbvehiclealarm2", "Fuel consumption higher than");
    side->addWidget(alarms);
    side->addStretch();
    g->addLayout(side);

    // 2 Technical Data, with its inner tabs
    QWidget* technical = tab("Technical Data");
    auto* t = new QHBoxLayout(technical);
    auto* engine = new QWidget(technical);
    auto* e = new QFormLayout(engine);
    edit(e, "dbvehicleengine", "Engine type");
    edit(e, "dbvehicleengineid", "Engine ID");
    edit(e, "dbvehicleenginesize", "Engine size");
    edit(e, "dbvehiclehp", "BHP");
    edit(e, "dbvehiclekw", "kW");
    edit(e, "dbvehiclefueltank", "Fuel tank capacity");
    edit(e, "dbvehicletransmission", "Transmission type");
    edit(e, "dbvehiclecolor", "Color");
    edit(e, "dbvehiclegvw", "Gross Vehicle Weight");
    e->addRow(radioGroup(engine, "co2fuelradio", "CO2 - fuel type",
                         {QStringLiteral("gasoline (petrol) with litre and kilometer"),
                          QStringLiteral("gasoline (petrol) with gal and mile"),
                          QStringLiteral("diesel with litre and kilometer"),
                          QStringLiteral("diesel with gal and mile")}));
    t->addWidget(engine);
    auto* inner = new QTabWidget(technical);
    auto* registration = new QWidget(inner);
    auto* r = new QFormLayout(registration);
    edit(r, "dbvehicleplate", "Plate / Tag No.");
    edit(r, "dbvehicleregtitle", "Title No.");
    edit(r, "dbvehicleregno", "Reg. No.");
    edit(r, "dbvehicleregfee", "Fee");
    edit(r, "dbvehicleregstate", "State / Prov.");
    date(r, formats, "dbvehiclerenewal", "Renewal Date Due");
    inner->addTab(registration, QStringLiteral("Registration"));
    auto* inspection = new QWidget(inner);
    auto* i = new QFormLayout(inspection);
    date(i, formats, "dbvehiclelastinspection", "Last Inspection was");
    edit(i, "dbvehiclecertno", "Certification No.");
    edit(i, "dbvehicleinspectedby", "Inspected by");
    memo(i, "dbvehicleinspectionnote", "Note");
    date(i, formats, "dbvehiclenextinspection", "Next Inspection is Due");
    inner->addTab(inspection, QStringLiteral("Inspection"));
    tabEmission = new QWidget(inner);
    inner->addTab(tabEmission, QStringLiteral("Emission"));
    auto* tires = new QWidget(inner);
    auto* ts = new QHBoxLayout(tires);
    auto* front = group(tires, "Front");
    auto* f = new QFormLayout(front);
    edit(f, "dbvehiclewheelsizef", "Wheel Size");
    edit(f, "dbvehicletiresizef", "Tire Size");
    edit(f, "dbvehicletirepressuref", "Pressure");
    ts->addWidget(front);
    auto* rear = group(tires, "Rear");
    auto* re = new QFormLayout(rear);
    edit(re, "dbvehiclewheelsizer", "Wheel Size");
    edit(re, "dbvehicletiresizer", "Tire Size");
    edit(re, "dbvehicletirepressurer", "Pressure");
    ts->addWidget(rear);
    inner->addTab(tires, QStringLiteral("Tire Specification"));
    t->addWidget(inner, 1);

    // 3 Purchase
    QWidget* purchase = tab("Purchase");
    auto* pu = new QHBoxLayout(purchase);
    auto* bought = new QWidget(purchase);
    auto* b = new QFormLayout(bought);
    date(b, formats, "dbvehiclepurchasedate", "Date of purchase");
    edit(b, "dbvehiclepurchaseodometer", "Odometer on purchase");
    edit(b, "dbvehiclepurchasefrom", "Dealer");
    date(b, formats, "dbvehiclewarrantydate", "General warranty expires on");
    edit(b, "dbvehiclewarrantyodometer", "Odometer warranty");
    date(b, formats, "dbvehicleassistancedate", "Assistance expires on");
    date(b, formats, "dbvehiclewarrantybody", "Body warranty expires on");
    edit(b, "dbvehicledepreciation", "Depreciation since purchase");
    edit(b, "dbvehicleactualvalue", "Actual resale value");
    pu->addWidget(bought);
    auto* right = new QVBoxLayout;
    auto* payments = group(purchase, "Payments details");
    auto* pd = new QFormLayout(payments);
    auto* cost = new QHBoxLayout;
    cost->addWidget(named<QLineEdit>(payments, "dbvehiclepurchaseprice"));
    cost->addWidget(namedButton(payments, "btnexchange3", "E"));
    auto* costRow = new QWidget(payments);
    costRow->setLayout(cost);
    cost->setContentsMargins(0, 0, 0, 0);
    pd->addRow(QStringLiteral("Cost of the vehicle"), costRow);
    edit(pd, "dbvehiclepricepaid", "Paid so far");
    edit(pd, "dbvehiclepricebalance", "Remaining balance");
    edit(pd, "dbvehiclepaymentfrequency", "Payments frequency (days)");
    date(pd, formats, "dbvehiclepaymentfrom", "Payments from");
    date(pd, formats, "dbvehiclepaymentto", "Payments until");
    edit(pd, "dbvehiclepaymentamount", "Amount of payments");
    right->addWidget(payments);
    auto* threshold = group(purchase, "Replacement threshold");
    auto* th = new QFormLayout(threshold);
    edit(th, "dbvehiclemaxodometer", "Maximum odometer/hour");
    edit(th, "dbvehiclemaxservicecost", "Maximum service cost");
    date(th, formats, "dbvehiclefixdate", "Fix date");
    right->addWidget(threshold);
    right->addStretch();
    pu->addLayout(right);

    // 4 Unit
    QWidget* unit = tab("Unit");
    auto* un = new QHBoxLayout(unit);
    auto* units = new QWidget(unit);
    auto* u = new QFormLayout(units);
    combo(u, "dbvehicledistanceunit", "Distance Unit");
    combo(u, "dbvehiclefueltype1", "Fuel Type #1");
    combo(u, "dbvehiclequantityunit1", "Quantity Unit #1");
    combo(u, "dbvehiclemeasure1", "Measure #1");
    combo(u, "dbvehiclefueltype2", "Fuel Type #2");
    combo(u, "dbvehiclequantityunit2", "Quantity Unit #2");
    combo(u, "dbvehiclemeasure2", "Measure #2");
    un->addWidget(units);
    un->addWidget(radioGroup(
        unit, "gbfuelconsumption", "Consumption Calculation Method",
        {QStringLiteral("Distance per 1 Quantity Unit (MPG US, MPG UK, MPkWh, Km/l, Km/kWh,..)"),
         QStringLiteral("Quantity per 100 Distance Unit (l/100km, gal/100miles, kWh/100km, "
                        "kWh/100miles...) "),
         QStringLiteral("Quantity per 1 Distance Unit (l/km, gal/miles, kWh/km, kWh/miles...)"),
         QStringLiteral("MPG equivalent (MPGe based on kWh/100miles calculation with 33,7kWh = 1 "
                        "gallon gasoline energy)"),
         QStringLiteral("MPG equivalent (MPGe based on kWh/100km calculation with 33,7kWh = 1 "
                        "gallon gasoline energy)")}));

    // 5: the data sheet lines
    tabDataSheet = tab("Specification");

    // 6 Leasing
    QWidget* leasing = tab("Leasing");
    auto* l = new QFormLayout(leasing);
    edit(l, "dbvehicleleasingfrequency", "Payments frequency (days)");
    edit(l, "dbvehicleleasingamount", "Amount of payments");
    date(l, formats, "dbvehicleleasingfrom", "Payments from");
    date(l, formats, "dbvehicleleasingto", "Payments until");

    // 7 Insurance, 8 Payment, 9 Accessories
    tabInsurance = tab("Insurance");
    tabPayment = tab("Payment");
    tabAccessories = tab("Accessories");

    // 10 Owners
    QWidget* owners = tab("Owners");
    auto* o = new QHBoxLayout(owners);
    auto* prior = group(owners, "Purchased From");
    auto* po = new QFormLayout(prior);
    edit(po, "dbvehiclepriorownername", "Prior owner name");
    edit(po, "dbvehiclepriorowneraddress", "Prioir owner address");
    o->addWidget(prior);
    auto* sold = group(owners, "Sold to");
    auto* so = new QFormLayout(sold);
    edit(so, "dbvehiclesoldtoname", "Sold to");
    edit(so, "dbvehiclesoldtoaddress", "Address of the new owner");
    edit(so, "dbvehiclesoldprice", "Selling Price");
    date(so, formats, "dbvehiclesolddate", "Selling Date");
    o->addWidget(sold);
    auto* owner = group(owners, "Owner");
    auto* ow = new QFormLayout(owner);
    edit(ow, "dbvehicleowner", "Ownership");
    edit(ow, "dbvehicleowneraddress", "Address/availability");
    o->addWidget(owner);

    // 11 Reminders, 12 Pictures, 13 License, 14 Warranties
    tabReminders = tab("Reminders");
    tabPictures = tab("Pictures");
    tabLicense = tab("License");
    tabWarranties = tab("Warranties");
    pagelayout::addForm(page, vehiclepage);

    DBGrid3 = named<QTableView>(this, "DBGrid3");
    DBGrid3->verticalHeader()->hide();
    pagelayout::addGrid(page, DBGrid3);
}
