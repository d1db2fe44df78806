#include "vehicles/subrecordpage.h"

#include "base/appcontext.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "ui/datasetmodel.h"
#include "ui/listfilters.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QTableView>

using subrecords::KindDef;

namespace {

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

RecordPage::Declaration declarationOf(const KindDef& def) {
    RecordPage::Declaration d;
    d.list = recordlist::kVehicleDetails;
    d.page = latin(def.page);
    d.dataset = def.dataset;
    d.buttons =
        RecordPage::ButtonNames{latin(def.buttons[0]), latin(def.buttons[1]), latin(def.buttons[2]),
                                latin(def.buttons[3]), latin(def.buttons[4])};
    d.grid = latin(def.grid);
    d.colourRule = def.colourRule;
    d.editHandler = latin(def.editHandler);
    d.gridHandler = latin(def.gridHandler);
    if (def.detailTabs)
        d.subTabs = latin(def.detailTabs);
    for (const char* key : def.keyControls)
        d.keyControls << latin(key);
    d.keysRequired = true;
    // The vehicle is the Vehicle page's row. Kinds that New may begin
    // without one leave it to Save to refuse the record.
    d.vehicle = RecordPage::VehicleBinding::VehicleRow;
    d.vehicleChecks = {.warnAtNew = def.warnNoVehicleAtNew,
                       .storedRowAtNew = def.newGate == subrecords::NewGate::StoredVehicle};
    d.deleteButton = {.keptAtNew = def.deleteOnAtNew};
    d.parentDataset = &moduledata::tblVehicle;
    return d;
}

std::vector<FieldBinder::Binding> bindingsOf(const KindDef& def) {
    std::vector<FieldBinder::Binding> result;
    for (const subrecords::Control& c : def.controls)
        result.push_back({latin(c.name), latin(c.field)});
    return result;
}

} // namespace

SubRecordPage::SubRecordPage(AppContext& app, Kind kind, PageShell& shell, QWidget* parent)
    : RecordPage(app, declarationOf(subrecords::kindDef(kind)), shell, parent),
      def_(subrecords::kindDef(kind)) {
    buildWidgets();
    attach(bindingsOf(def_));
    model()->setColumns(app_.texts, ColumnTitles(def_.gridColumns.begin(), def_.gridColumns.end()));

    if (QPushButton* fromCompany = button(QStringLiteral("btnNewInsurance1")))
        connect(fromCompany, &QPushButton::clicked, this, &SubRecordPage::btnNewInsurance1Click);
    if (onlyActive_)
        connect(onlyActive_, &QCheckBox::toggled, this, &SubRecordPage::onlyactivelicenseChange);
    // After the row click of the list has run.
    if (def_.kind == Kind::Insurance)
        connect(grid(), &QTableView::clicked, this, &SubRecordPage::preparePolicyPayment);
}

// The vehicle's name is bound, so any IDNAME selects its own rows.
void SubRecordPage::openFor(const QString& vehicleIdName) {
    Dataset& ds = dataset();
    ds.close();
    ds.setSql(subrecords::vehicleRowsSql(def_),
              {{QStringLiteral(":vehicle"), Value(vehicleIdName)}});
    ds.open(app_.db.connection());
    // "Only active licenses" keeps selecting the licences of the vehicle now shown.
    if (onlyActive_ && ds.isFiltered())
        onlyActiveLicenseChange(app_.db, ds, onlyActive_->isChecked());
    setCreating(false);
    setButtons(true, false, false, false, false);
    showData();
}

QString SubRecordPage::vehicleOfPage() const {
    const Dataset* vehicles = parentDataset();
    if (!vehicles || !vehicles->isOpen() || (vehicles->isEmpty() && !vehicles->isEditing()))
        return {};
    return vehicles->value(u"IDNAME").toString();
}

// ---- handlers ---------------------------------------------------------------

void SubRecordPage::newClick() {
    guardedRun(handlerName("New"), [this] {
        // A new licence must be visible whatever the box showed.
        if (onlyActive_)
            onlyActive_->setChecked(false);
        newRecord();
    });
}

// The policy is stored at once, for the vehicle of the page; without a
// vehicle the database refuses it and the failure is reported.
void SubRecordPage::btnNewInsurance1Click() {
    guardedRun(QStringLiteral("btnNewInsurance1Click"), [this] {
        if (!app_.rightGranted('S', "msg_26"))
            return;
        const std::optional<subrecords::CompanyPolicy> policy = subrecords::companyPolicy(app_.ini);
        if (!policy)
            return;
        Dataset& ds = dataset();
        if (!ds.isOpen())
            ds.open(app_.db.connection());
        ds.append();
        ds.setValue(u"VEHICLEID", Value(vehicleOfPage()));
        ds.setValue(u"INSURER", Value(policy->insurer));
        ds.setValue(u"COMPANY", Value(policy->company));
        ds.setValue(u"REFERENCE", Value(policy->reference));
        ds.setValue(u"INSDATE", Value(app_.clock().today().toString(QStringLiteral("yyyy-MM-dd"))));
        ds.setValue(u"NOTE", Value(latin(subrecords::kCompanyPolicyNote)));
        ds.setValue(u"ACTIVE", Value(true));
        ds.setValue(u"ADDRESS", Value(policy->address));
        ds.setValue(u"COVERAGE", Value(policy->coverage));
        writeStamps();
        ds.post();
        ds.applyUpdates(app_.db.connection());
        ds.refresh();
        showData();
    });
}

void SubRecordPage::onlyactivelicenseChange(bool checked) {
    guardedRun(QStringLiteral("onlyactivelicenseChange"), [this, checked] {
        onlyActiveLicenseChange(app_.db, dataset(), checked);
        showData();
    });
    gridCellClick();
}

// ---- hooks ------------------------------------------------------------------

void SubRecordPage::fillNewRecord() {
    RecordPage::fillNewRecord();
    for (const char* column : def_.keyColumns)
        dataset().setValue(latin(column), Value(QString()));
}

// A policy the user picks in the list, by a click or by the keys, prepares
// its payment on the Payment tab. A policy that is only current because the
// list was opened or its tab shown leaves the Payment tab as it is.
void SubRecordPage::preparePolicyPayment() {
    guardedRun(declaration().gridHandler, [this] {
        const Dataset& ds = dataset();
        if (creating() || !ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) < 1)
            return;
        const QString insDate = ds.value(u"INSDATE").toString().left(10);
        const Value payment = ds.value(u"PAYMENT");
        emit insuranceSelected(QDate::fromString(insDate, QStringLiteral("yyyy-MM-dd")),
                               ds.value(u"REFERENCE").toString(),
                               payment.isNull() ? QString()
                                                : FloatToStr(payment.toDouble(0), app_.formats));
    });
}

bool SubRecordPage::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = RecordPage::eventFilter(watched, event);
    if (def_.kind == Kind::Insurance && watched == grid() && event->type() == QEvent::KeyRelease)
        preparePolicyPayment();
    return handled;
}

void SubRecordPage::loadLists() {
    if (def_.loader)
        runListLoader(latin(def_.loader));
}

void SubRecordPage::refresh() {
    RecordPage::refresh();
    if (def_.refreshSelectsRow)
        selectRow();
}
