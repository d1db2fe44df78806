#include "tires/tirepage.h"

#include "base/appcontext.h"
#include "core/numberformat.h"
#include "core/tirecalc.h"
#include "data/dataset.h"
#include "ui/formtable.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "ui/linkedcostlist.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const GridSortRule kSortRule{"DBGrid16", "Tire", "tblTire", "TIRE", true};
const GridColourRule kColourRule{"DBGrid16",        "tblTire", GridColourKind::PaletteA,
                                 OpenWhen::FlagSet, "INUSE",   "CHECKDATE"};

RecordPage::Declaration tireDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab16");
    d.dataset = QStringLiteral("tblTire");
    d.record = QStringLiteral("Tire");
    d.deleteButtonLast = true;
    d.grid = QStringLiteral("DBGrid16");
    for (const char* column : {"ID", "TIREID", "ACTION", "ODOMETERFROM", "DISTANCE", "DATEFROM",
                               "DEALER", "MANUFACTURER", "MODEL", "COST", "TIRELOCATION", "STATUS",
                               "CHECKDATE", "TREAD", "PRESSURE"})
        d.gridColumns << QString::fromLatin1(column);
    d.gridTitles = 16;
    d.editHandler = QStringLiteral("dbtireactionChange");
    d.gridHandler = QStringLiteral("DBGrid16CellClick");
    d.homeButton = QStringLiteral("btnHome13");
    d.listLoader = QStringLiteral("LoadTireLists");
    d.subTabs = QStringLiteral("PageControl10");
    d.filterNumber = QStringLiteral("4");
    d.keyControls = {QStringLiteral("dbtireID")};
    d.required = {{QStringLiteral("dbtireID")}};
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleTestFirst = true;
    d.warnNoVehicleAtNew = true;
    d.odometerFields = {{QStringLiteral("ODOMETERFROM"), "msg_64"},
                        {QStringLiteral("ODOMETERTO"), "msg_64"}};
    d.recordCode = RecordPage::RecordCode{QStringLiteral("TIREID"), &keys::TirePrefix};
    d.sortRule = &kSortRule;
    d.colourRule = &kColourRule;
    return d;
}

form::Form tireForm() {
    form::Builder f("PageControl10");
    f.tab("ttab1", "Basic Data");
    f.text("dbtireID", "Tire ID", "TIREID").key();
    f.lookup("dbtireaction", "Action", "ACTION");
    f.text("dbtireodometerstart", "Odometer Start", "ODOMETERFROM");
    f.text("dbtireodometerend", "Odometer End", "ODOMETERTO");
    f.text("dbtiredistance", "Distance", "DISTANCE");
    f.beside().button("btncalctire3", "=").hint("Odometer End - Odometer Start");
    f.column();
    f.date("dbtirestart", "Date Start", "DATEFROM");
    f.date("dbtireend", "Date End", "DATETO");
    f.lookup("dbtiremanufacturer", "Manufacturer (partner)", "MANUFACTURER");
    f.lookup("dbtiremodel", "Model", "MODEL");
    f.check("dbtireinuse", "In use", "INUSE");
    f.column();
    f.text("dbtirequantity", "Quantity", "QUANTITY");
    f.beside().button("btncalctire", "=").hint("Cost / Unit Price");
    f.text("dbtireunitprice", "Unit Price", "UNITPRICE");
    f.beside().button("btncalctire1", "=").hint("Cost / Quantity");
    f.text("dbtirecost", "Cost", "COST");
    f.beside().button("btncalctire2", "=").hint("Quantity x Unit Price");
    f.beside()
        .label("costproblem", "\u25CF")
        .hint("Cost differs from the additional expenses' sum");

    f.tab("ttab2", "Others");
    f.date("dbtirewarranty", "Warranty", "WARRANTY");
    f.lookup("dbtirelocation", "Position / Location", "TIRELOCATION");
    f.lookup("dbtirestatus", "Status", "STATUS");
    f.date("dbtireinspectiondate", "Inspection date", "CHECKDATE");
    f.text("dbtiretread", "Tread", "TREAD");
    f.column();
    f.text("dbtirepressure", "Pressure", "PRESSURE");
    f.lookup("dbtirevendor", "Dealer (partner)", "DEALER");
    f.text("dbtiresize", "Size", "SIZE");
    f.lookup("dbtiretripid", "Trip ID. ", "TRIPID");
    f.column();
    f.memo("dbtirenote", "Note", "NOTE", 3);
    return f.form();
}

} // namespace

TirePage::TirePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, tireDeclaration(), shell, parent) {
    buildPage(tireForm());
    auto* mark = findChild<QLabel*>(QStringLiteral("costproblem"));
    costs_ = new LinkedCostList(app_, shell_, *this, linkedcost::Parent::Tire,
                                {"pnlCost", "qryCostTire", "DBGrid27", 27, "totalcost",
                                 "btnCostRefresh", "btnCostDelete", "btnCostUpdate"},
                                mark, this);
    costs_->setFixedHeight(150);
    costs_->setVisible(app_.ini.get(keys::TireSubModule));
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->addWidget(costs_);
    const std::pair<const char*, void (TirePage::*)()> calculators[] = {
        {"btncalctire", &TirePage::btncalctireClick},
        {"btncalctire1", &TirePage::btncalctire1Click},
        {"btncalctire2", &TirePage::btncalctire2Click},
        {"btncalctire3", &TirePage::btncalctire3Click},
    };
    for (const auto& [name, handler] : calculators)
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
}

const GridSortRule& TirePage::sortRule() {
    return kSortRule;
}

const GridColourRule& TirePage::colourRule() {
    return kColourRule;
}

void TirePage::DBGrid16CellClick() {
    gridCellClick();
}

void TirePage::LoadTireLists() {
    guardedRun(QStringLiteral("LoadTireLists"), [this] { loadLists(); });
}

void TirePage::onRowSelected() {
    costs_->showParent();
}

void TirePage::selectRow() {
    RecordPage::selectRow();
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) < 1)
        costs_->showParent();
}

QString TirePage::controlText(const char* control) const {
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
}

// A computed value is an edit of the row like a typed one.
void TirePage::setField(const char* control, const char* field, const QString& text) {
    Dataset& ds = dataset();
    if (ds.isEditing()) {
        ds.setValue(QString::fromLatin1(field), Value(StrToFloat(text, app_.formats)));
        button(QStringLiteral("btnCancelTire"))->setEnabled(true);
        if (ds.value(u"ID").toInt64(0) > 0)
            button(QStringLiteral("btnSaveTire"))->setEnabled(true);
    }
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control)))
        edit->setText(text);
}

// 0 Quantity, 1 Unit Price, 2 Cost, 3 Distance. A divisor of 0 or a text
// that is no number is reported and the edit keeps its text.
void TirePage::calculate(int which) {
    Dataset& ds = dataset();
    if (ds.isOpen() && !ds.isEditing() && !ds.isEmpty())
        ds.edit();
    if (which == 3) {
        setField("dbtiredistance", "DISTANCE",
                 tirecalc::distance(controlText("dbtireodometerstart"),
                                    controlText("dbtireodometerend"), app_.formats));
        return;
    }
    static constexpr tirecalc::Result kResults[] = {
        tirecalc::Result::Quantity, tirecalc::Result::UnitPrice, tirecalc::Result::Cost};
    static constexpr const char* kTargets[][2] = {
        {"dbtirequantity", "QUANTITY"}, {"dbtireunitprice", "UNITPRICE"}, {"dbtirecost", "COST"}};
    const tirecalc::AmountTexts texts{controlText("dbtirequantity"), controlText("dbtireunitprice"),
                                      controlText("dbtirecost")};
    const std::optional<QString> result = tirecalc::calculate(
        kResults[which], texts, app_.ini.get(keys::DefaultDecimal), app_.formats);
    if (result)
        setField(kTargets[which][0], kTargets[which][1], *result);
}

void TirePage::btncalctireClick() {
    guardedRun(QStringLiteral("btncalctireClick"), [this] { calculate(0); });
}

void TirePage::btncalctire1Click() {
    guardedRun(QStringLiteral("btncalctire1Click"), [this] { calculate(1); });
}

void TirePage::btncalctire2Click() {
    guardedRun(QStringLiteral("btncalctire2Click"), [this] { calculate(2); });
}

void TirePage::btncalctire3Click() {
    guardedRun(QStringLiteral("btncalctire3Click"), [this] { calculate(3); });
}
