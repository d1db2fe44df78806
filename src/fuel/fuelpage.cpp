// The Fuel page: construction, row selection, the change handlers, the
// stock switch, the calculators and the list operations. The save is in
// fuelpage_save.cpp, the controls in fuelpage_widgets.cpp.
#include "fuel/fuelpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/odometer.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "fuel/fueldatasets.h"
#include "fuel/fuelgrids.h"
#include "fuel/fuelstock.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/linetext.h"
#include "ui/widgets/lookupcombo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

RecordPage::Declaration FuelPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab2");
    d.dataset = &fuel::tblFuel;
    d.firstButton = QStringLiteral("btnFirst1");
    d.lastButton = QStringLiteral("btnLast1");
    d.exportButton = QStringLiteral("btnExport2");
    d.record = QStringLiteral("Fuel");
    d.grid = QStringLiteral("DBGrid2");
    // The last two columns have no titles of the text table.
    d.columnTitles = {{"ID", "title_2_0"},
                      {"DATE", "title_2_1"},
                      {"ODOMETER", "title_2_2"},
                      {"FUELTYPE", "title_2_3"},
                      {"BRAND", "title_2_4"},
                      {"PRODUCT", "title_2_5"},
                      {"STOCKID", "title_2_6"},
                      {"DEALER", "title_2_7"},
                      {"QUANTITY", "title_2_8"},
                      {"UNITPRICE", "title_2_9"},
                      {"MILEAGE", "title_2_10"},
                      {"COST", "title_2_11"},
                      {"CONSUMPTION", "title_2_12"},
                      {"DISTANCEPERUNIT", "title_2_13"},
                      {.field = "CO2AVERAGE", .design = "CO2 Average (g/km)"},
                      {.field = "CO2WEIGTH", .design = "CO2 Total Weigth (kg)"}};
    for (const ColumnTitle& c : d.columnTitles)
        d.gridColumns << QString::fromLatin1(c.field);
    d.list = recordlist::kMainRecords;
    d.sortRule = &kFuelSort;
    d.colourRule = &kFuelColours;
    d.editHandler = QStringLiteral("dbfueldriverChange");
    d.gridHandler = QStringLiteral("DBGrid2CellClick");
    d.homeButton = QStringLiteral("btnHome2");
    d.deleteButton = deletebutton::kLast;
    d.list.listsOnRowClick = false;
    d.subTabs = QStringLiteral("PageControl12");
    d.keyControls = {QStringLiteral("dbfuelodometer"), QStringLiteral("dbfuelquantity"),
                     QStringLiteral("dbfuelcost"),     QStringLiteral("dbfueltype"),
                     QStringLiteral("dbfuelbrand"),    QStringLiteral("dbfuelproduct")};
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_60"}};
    d.quantityFields = {QStringLiteral("QUANTITY")};
    d.commit = Commit::Whole; // the fill-up, its booking, the recomputation and the reading
    d.defaults = {{QStringLiteral("ODOMETER"), Value(0.0)},
                  {QStringLiteral("QUANTITY"), Value(0.0)},
                  {QStringLiteral("COST"), Value(0.0)}};
    return d;
}

FuelPage::FuelPage(AppContext& app, PageShell& shell, OnlineVehicleDatabase* online,
                   QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent), online_(online) {
    const form::Form body = fuelForm();
    buildWidgets(body);
    buildPopupNotes();
    attach(form::bindings(body));
    connectControls();
    for (const char* field :
         {"ODOMETER", "QUANTITY", "UNITPRICE", "MILEAGE", "COST", "CONSUMPTION", "DISTANCEPERUNIT"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    showStockState(false, false);
    setEnabled({"dbfuelmileage"}, false);
}

FuelPage::~FuelPage() = default;

void FuelPage::connectControls() {
    connect(&binder(), &FieldBinder::edited, this, &FuelPage::controlEdited);
    connect(findChild<QCheckBox*>(QStringLiteral("dbfuelfromstock")), &QCheckBox::clicked, this,
            &FuelPage::dbfuelfromstockChange);
    const std::pair<const char*, void (FuelPage::*)()> buttons[] = {
        {"btncalcfuelmileage", &FuelPage::btncalcfuelmileageClick},
        {"btncalcfuelcost", &FuelPage::btncalcfuelcostClick},
        {"btncalcfuelquantity", &FuelPage::btncalcfuelquantityClick},
        {"btncalcfuelunitprice", &FuelPage::btncalcfuelunitpriceClick},
    };
    for (const auto& [name, slot] : buttons)
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, slot);
}

QString FuelPage::vehicle() const {
    return app_.session.working.vehicle;
}

QString FuelPage::controlText(const char* control) const {
    return FieldBinder::controlText(RecordPage::control(QString::fromLatin1(control)));
}

void FuelPage::setEnabled(std::initializer_list<const char*> controls, bool on) {
    for (const char* name : controls) {
        if (QWidget* w = control(QString::fromLatin1(name)))
            w->setEnabled(on);
    }
}

// A value the page computes is an edit of the row like a typed one: Cancel,
// and Save for a stored fill-up, become available.
void FuelPage::setField(const char* control, const char* field, const Value& value,
                        const QString& text) {
    Dataset& ds = dataset();
    if (ds.isEditing()) {
        ds.setValue(QString::fromLatin1(field), value);
        button(QStringLiteral("btnCancelFuel"))->setEnabled(true);
        if (ds.value(u"ID").toInt64(0) > 0)
            button(QStringLiteral("btnSaveFuel"))->setEnabled(true);
    }
    QWidget* w = RecordPage::control(QString::fromLatin1(control));
    if (auto* combo = qobject_cast<LookupCombo*>(w))
        combo->showValue(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
}

// The controls a fill-up's stock state allows: free dealer, price and cost
// without stock; the stock choice with the price taken from it; nothing of
// the stock, quantity, price or cost once the stock is booked.
void FuelPage::showStockState(bool fromStock, bool booked) {
    setEnabled({"dbfuelfromstock"}, true);
    setEnabled({"dbfuelstock", "lbfuelstock"}, fromStock);
    setEnabled({"dbfueldealer", "dbfuelunitprice", "dbfuelcost", "dbfuelquantity",
                "btncalcfuelunitprice", "btncalcfuelcost", "btncalcfuelquantity", "btnexchange"},
               !fromStock);
    if (fromStock && booked)
        setEnabled({"dbfuelstock", "lbfuelstock", "dbfuelfromstock"}, false);
}

// ---- lists and row selection ---------------------------------------------

void FuelPage::LoadFuelLists() {
    guardedRun(QStringLiteral("LoadFuelLists"), [this] { loadLists(); });
}

void FuelPage::loadLists() {
    runListLoader(QStringLiteral("LoadFuelLists"));
}

void FuelPage::DBGrid2CellClick() {
    gridCellClick();
}

void FuelPage::onRowSelected() {
    const Dataset& ds = dataset();
    showStockState(ds.value(u"FROMSTOCK").isTrue(), ds.value(u"STOCKOK").isTrue());
}

// New: a fill-up starts without stock, with free price fields and the
// mileage left to the mileage button.
void FuelPage::fillNewRecord() {
    RecordPage::fillNewRecord();
    showStockState(false, false);
    setEnabled({"dbfuelmileage"}, false);
}

// ---- change handlers -------------------------------------------------------

void FuelPage::controlEdited(const QString& control) {
    if (control == u"dbfuelodometer") {
        guardedRun(QStringLiteral("dbfuelodometerChange"), [this] { odometerChanged(); });
        return;
    }
    // The stock switch runs the change handler from its own handler.
    if (control == u"dbfuelfromstock")
        return;
    guardedRun(QStringLiteral("dbfueldriverChange"), [this] { applyStockPrice(); });
}

void FuelPage::odometerChanged() {
    if (!dataset().isEditing())
        return;
    button(QStringLiteral("btnSaveFuel"))->setEnabled(true);
    button(QStringLiteral("btnCancelFuel"))->setEnabled(true);
    if (app_.ini.get(keys::CalculateFuelMileage))
        guardedRun(QStringLiteral("btncalcfuelmileageClick"), [this] { takeMileage(false); });
}

bool FuelPage::needsBooking() const {
    const Dataset& ds = dataset();
    return ds.isOpen() && ds.value(u"FROMSTOCK").isTrue() && !ds.value(u"STOCKOK").isTrue();
}

// The price of a fill-up taken from stock is the stock row's price; the
// cost follows from it. A booked fill-up keeps the price it was booked at.
void FuelPage::applyStockPrice() {
    if (!dataset().isEditing() || !needsBooking())
        return;
    const std::optional<std::int64_t> id =
        stockIdOf(findChild<LookupCombo*>(QStringLiteral("dbfuelstock"))->value());
    if (!id)
        return;
    const std::optional<FuelStockItem> item = fuelStockItem(app_.db.connection(), *id);
    if (!item)
        return;
    setField("dbfuelunitprice", "UNITPRICE", item->unitPrice ? Value(*item->unitPrice) : Value(),
             item->unitPrice ? FloatToStr(*item->unitPrice, app_.formats) : QString());
    btncalcfuelcostClick();
}

void FuelPage::dbfuelfromstockChange() {
    guardedRun(QStringLiteral("dbfueldriverChange"), [this] { applyStockPrice(); });
    guardedRun(QStringLiteral("dbfuelfromstockChange"), [this] {
        const bool fromStock =
            findChild<QCheckBox*>(QStringLiteral("dbfuelfromstock"))->isChecked();
        auto* stock = findChild<LookupCombo*>(QStringLiteral("dbfuelstock"));
        stock->setOffered({});
        setField("dbfuelstock", "STOCKID", Value(), QString());
        setField("dbfueldealer", "DEALER", Value(), QString());
        setEnabled({"dbfuelstock", "lbfuelstock"}, fromStock);
        setEnabled({"dbfueldealer", "dbfuelunitprice", "dbfuelcost", "btncalcfuelunitprice",
                    "btncalcfuelcost", "btnexchange"},
                   !fromStock);
        if (!fromStock)
            return;
        const QString zero = QStringLiteral("0");
        setField("dbfuelunitprice", "UNITPRICE", Value(0.0), zero);
        setField("dbfuelcost", "COST", Value(0.0), zero);
        QStringList items;
        for (const FuelStockItem& item : fuelStockItems(app_.db.connection()))
            items << stockText(item, app_.formats);
        stock->setOffered(items);
    });
}

// ---- calculators -----------------------------------------------------------

namespace {

// An amount of the calculators with its caption on the form.
struct FuelAmount {
    const char* control;
    const char* caption;
};

constexpr FuelAmount kQuantity{"dbfuelquantity", "Quantity"};
constexpr FuelAmount kUnitPrice{"dbfuelunitprice", "Unitprice"};
constexpr FuelAmount kCost{"dbfuelcost", "Cost"};

// The two amounts a calculation works with; the second is the divisor of a
// division.
struct FuelOperands {
    FuelAmount first;
    FuelAmount second;
    bool divides;
};

FuelOperands operandsOf(FuelCalculation calculation) {
    switch (calculation) {
    case FuelCalculation::Cost:
        return {kQuantity, kUnitPrice, false};
    case FuelCalculation::Quantity:
        return {kCost, kUnitPrice, true};
    case FuelCalculation::UnitPrice:
        break;
    }
    return {kCost, kQuantity, true};
}

} // namespace

// Both amounts are read before anything is written: a text that is no number
// in the format in force, or a divisor of 0, is refused naming its field, and
// the fill-up stays as it was (not even put into editing). An empty amount
// computes nothing.
void FuelPage::calculate(FuelCalculation calculation, const char* control, const char* field) {
    const FuelOperands operands = operandsOf(calculation);
    const auto typed = [this](const FuelAmount& amount) {
        return typed::Field{QString::fromUtf8(amount.caption), controlText(amount.control)};
    };
    typed::pair(typed(operands.first), typed(operands.second), operands.divides, app_.formats);
    Dataset& ds = dataset();
    if (ds.isOpen() && !ds.isEditing() && !ds.isEmpty())
        ds.edit();
    const FuelAmountTexts texts{controlText(kQuantity.control).trimmed(),
                                controlText(kUnitPrice.control).trimmed(),
                                controlText(kCost.control).trimmed()};
    const std::optional<QString> result =
        calculateFuel(calculation, texts, app_.ini.get(keys::DefaultDecimal), app_.formats);
    if (result)
        setField(control, field, Value(StrToFloat(*result, app_.formats)), *result);
}

void FuelPage::btncalcfuelcostClick() {
    guardedRun(QStringLiteral("btncalcfuelcostClick"),
               [this] { calculate(FuelCalculation::Cost, kCost.control, "COST"); });
}

void FuelPage::btncalcfuelquantityClick() {
    guardedRun(QStringLiteral("btncalcfuelquantityClick"),
               [this] { calculate(FuelCalculation::Quantity, kQuantity.control, "QUANTITY"); });
}

void FuelPage::btncalcfuelunitpriceClick() {
    guardedRun(QStringLiteral("btncalcfuelunitpriceClick"),
               [this] { calculate(FuelCalculation::UnitPrice, kUnitPrice.control, "UNITPRICE"); });
}

void FuelPage::btncalcfuelmileageClick() {
    guardedRun(QStringLiteral("btncalcfuelmileageClick"), [this] { takeMileage(true); });
}

// `clicked`: the button was pressed, and an odometer that is no number is
// refused naming it. While the odometer is typed (CalculateFuelMileage) such
// a text proposes nothing and tells nothing.
void FuelPage::takeMileage(bool clicked) {
    const QString odometer = controlText("dbfuelodometer");
    if (clicked)
        typed::amount(QStringLiteral("Odometer"), odometer, app_.formats);
    const std::optional<MileageProposal> proposal =
        proposeMileage(app_.db.connection(), vehicle(), odometer, app_.formats);
    if (!proposal)
        return;
    Dataset& ds = dataset();
    if (ds.isOpen() && !ds.isEditing() && !ds.isEmpty())
        ds.edit();
    setField("dbfuelmileage", "MILEAGE", Value(StrToFloat(proposal->mileage, app_.formats)),
             proposal->mileage);
    setEnabled({"dbfuelmileage"}, !proposal->locked);
}

// ---- Delete, Cancel, Refresh -------------------------------------------------

// The vehicle's remaining fill-ups are computed again.
void FuelPage::afterDelete() {
    recompute(std::nullopt, true);
    setEnabled({"dbfuelmileage"}, false);
    showData();
}

void FuelPage::afterCancel() {
    FuelStat();
    odoregister::CalcOdo(app_);
    setEnabled({"dbfuelmileage"}, false);
}

// The figures read inside the rolled-back save showed the fill-up that is
// not stored: they are read again.
void FuelPage::afterRollback() {
    FuelStat();
    odoregister::CalcOdo(app_);
}

void FuelPage::afterRefresh() {
    FuelStat();
    setEnabled({"dbfuelmileage"}, false);
}

// ---- the consumption figures -------------------------------------------------

void FuelPage::FuelStat() {
    guarded(app_.report, "FuelStat", [this] {
        readSummary();
        odoregister::showFillUpSummary(app_, summary_);
    });
}

void FuelPage::readSummary() {
    summary_ = ::FuelStat(app_.db.connection(), vehicle(), app_.formats);
    summaryVehicle_ = vehicle();
    control<QLineEdit>(QStringLiteral("fueltype1"))->setText(summary_.fuelType1);
    control<QLineEdit>(QStringLiteral("fueltype2"))->setText(summary_.fuelType2);
}

// FuelStat, FuelAverage and FuelAverageNew, each reporting its own failure.
// `reread`: the page's rows are read again to show the new figures.
std::optional<Recomputation> FuelPage::recompute(std::optional<double> from, bool reread) {
    FuelStat();
    std::optional<Recomputation> done;
    guarded(app_.report, "FuelAverage", [this, from, reread, &done] {
        ConsumptionParams params;
        params.fuelType1 = summary_.fuelType1;
        params.fuelType2 = summary_.fuelType2;
        params.unit = static_cast<ConsumptionUnit>(summary_.consumptionMode);
        params.co2Kind = readCo2Kind(app_.db.connection(), vehicle());
        params.odometerOffset = app_.ini.getFloat(keys::O_Offset, app_.formats);
        params.round = roundingByPattern(app_.ini.get(keys::DefaultDecimal), app_.formats);
        Recomputation result;
        if (from) {
            result = FuelAverageFrom(app_.db.connection(), vehicle(), params, *from);
        } else {
            result.ran = ::FuelAverage(app_.db.connection(), vehicle(), params);
            result.whole = true;
        }
        if (!result.ran)
            return;
        done = std::move(result);
        totals_ = {};
        showSummaryTotals();
        Dataset& ds = dataset();
        if (reread && ds.isOpen() && !ds.isEditing() && ds.changeCount() == 0)
            ds.refresh();
    });
    guarded(app_.report, "FuelAverageNew", [this] {
        const std::array<std::optional<FuelTypeTotals>, 2> totals = ::FuelAverageNew(
            app_.db.connection(), vehicle(), summary_.fuelType1, summary_.fuelType2);
        for (std::size_t k = 0; k < totals.size(); ++k) {
            if (totals[k])
                totals_[k] = *totals[k];
        }
        showSummaryTotals();
    });
    return done;
}

// The totals are kept as numbers and written each time they are shown, so a
// change of the decimals on the Settings page shows when the page is next
// shown, without a save.
void FuelPage::showSummaryTotals() {
    const QString pattern = app_.ini.get(keys::DefaultDecimal);
    const auto text = [&](const std::optional<double>& total) {
        return total ? FormatFloat(pattern, *total, app_.formats) : QString();
    };
    for (std::size_t k = 0; k < totals_.size(); ++k) {
        const QString n = QString::number(k + 1);
        showLineText(*control<QLineEdit>(QStringLiteral("usedquantity") + n),
                     text(totals_[k].usedQuantity));
        showLineText(*control<QLineEdit>(QStringLiteral("avgconsumption") + n),
                     text(totals_[k].avgConsumption));
    }
}

// A vehicle picked while the page was hidden had its summary read for the
// Main page's box only: the page reads its own fuel types as it is shown.
void FuelPage::showEvent(QShowEvent* event) {
    RecordPage::showEvent(event);
    if (summaryVehicle_ != vehicle())
        guarded(app_.report, "FuelStat", [this] { readSummary(); });
    showSummaryTotals();
}
