/*
 * Shows the tire inventory as a form over tblTires, with the list of tires below it and the chosen
 * tire's history beside the list. Each selected row narrows the tireHistory_ dataset to its
 * TIREID, so the second grid follows the first. MILEAGE is written on two paths: beforePost
 * reconciles it with the logged periods when a record is saved, and updateMileage adds the running
 * period up to an odometer the user enters. Controls are looked up by object name, so the widgets
 * have to be built before the constructor connects their signals.
 */
#include "tires/tireinventorypage.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/guarded.h"
#include "base/typedprompt.h"
#include "data/dataset.h"
#include "tires/tiregrid.h"
#include "tires/tireoperations.h"
#include "tires/tiresdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/gridcolours.h"
#include "ui/gridstyle.h"
#include "ui/spreadsheetexport.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraprow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The INACTIVE flag is read with FlagClear: a tire counts as open as long as the flag is not set.
// The declaration keeps a pointer to this rule, which is why it has static storage.
const GridColourRule kInventoryColours{"DBGrid57", &tires::tblTires, GridColourKind::PaletteA,
                                       OpenWhen::FlagClear, "INACTIVE"};
// There is no dataset here because no row of the history is coloured by its content; only the
// selected row stands out. styleGrid receives the address, so the rule has to outlive the grid.
const GridColourRule kHistoryColours{"DBGrid65", nullptr, GridColourKind::SelectedRowOnly};

// A code no tire has: the history lists nothing.
constexpr const char* kNoTire = "00112233665544778899AAA";

} // namespace

// Static because the constructor hands the result to RecordPage before any part of this object
// exists. The control names used here have to match those in inventoryForm and buildWidgets.
RecordPage::Declaration TireInventoryPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("TabSheet54");
    d.dataset = &tires::tblTires;
    d.exportButton = QStringLiteral("btnExport25");
    d.record = QStringLiteral("Tires");
    d.grid = QStringLiteral("DBGrid57");
    d.list = recordlist::kMainRecords;
    // Each field listed here has its title id in columnTitles below, in the same order; keep the
    // two lists in step when a column is added or removed.
    for (const char* column : {"ID", "TIREID", "DOT", "TYPE", "MANUFACTURER", "MODEL", "SIZE",
                               "PURDATE", "MILEAGE", "VEHICLE", "POSITION", "MOUNTED", "INACTIVE"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {
        {"ID", "title_57_0"},       {"TIREID", "title_57_1"},       {"DOT", "title_57_2"},
        {"TYPE", "title_57_3"},     {"MANUFACTURER", "title_57_4"}, {"MODEL", "title_57_5"},
        {"SIZE", "title_57_6"},     {"PURDATE", "title_57_7"},      {"MILEAGE", "title_57_8"},
        {"VEHICLE", "title_57_9"},  {"POSITION", "title_57_10"},    {"MOUNTED", "title_57_11"},
        {"INACTIVE", "title_57_12"}};
    d.editHandler = QStringLiteral("dbtiresidChange");
    // The strings given as gridHandler and listLoader are the names of slots of this class, so
    // renaming a slot means changing its string here too.
    d.gridHandler = QStringLiteral("DBGrid57CellClick");
    d.homeButton = QStringLiteral("btnHome43");
    d.listLoader = QStringLiteral("LoadTiresLists");
    d.keyControls = {QStringLiteral("dbtiresid"), QStringLiteral("dbtirespurchasedate")};
    // The same three controls that inventoryForm marks with key(). The price is required as well,
    // which is why ticking the original tire box fills in a 0 instead of emptying it.
    d.required = {{QStringLiteral("dbtiresid")},
                  {QStringLiteral("dbtirespurchasedate")},
                  {QStringLiteral("dbtirespurchaseprice")}};
    d.vehicleChecks = vehiclechecks::kWarnAtNew;
    d.recordCode = RecordPage::RecordCode{QStringLiteral("TIREID"), &keys::TirePrefix};
    d.defaults = {{QStringLiteral("PURDATE"), Value(), true}};
    d.colourRule = &kInventoryColours;
    return d;
}

namespace {

// Describes the form as data: control name, caption and TIRES field for each line, with column()
// starting the next column. The names are also used for lookups: dbtiresoriginal and
// dbtirespurchaseprice are fetched with findChild and dereferenced without a null check, so a
// rename here has to be made there too.
form::Form inventoryForm() {
    form::Builder f;
    f.panel("pnltires", "Tire");
    f.text("dbtiresid", "Tire ID", "TIREID").key();
    f.text("dbtiresdot", "DOT T.I.N.", "DOT");
    f.lookup("dbtiresmanufacturer", "Manufacturer", "MANUFACTURER")
        .offers(offers::partners(offers::Manufacturer))
        .plus("btnadd81");
    f.lookup("dbtiresmodel", "Model", "MODEL").offers(offers::list(15)).plus("btnadd29");
    f.lookup("dbtirestype", "Type", "TYPE").offers(offers::list(38)).plus("btnadd30");
    f.text("dbtiressize", "Size", "SIZE");
    f.column();
    f.date("dbtirespurchasedate", "Purchase Date", "PURDATE").key();
    f.text("dbtirespurchasemileage", "Mileage at Purchase", "PURODO");
    f.text("dbtirespurchaseprice", "Purchase Price", "PURPRICE").key();
    f.lookup("dbtiresdealer", "Dealer", "DEALER")
        .offers(offers::partners(offers::Dealer))
        .plus("btnadd82");
    f.lookup("dbtiresaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd89");
    f.column();
    f.date("dbtireswarrantydate", "Warranty Date", "WARDATE");
    f.text("dbtireswarrantyodometer", "Warranty Odometer", "WARODO");
    f.check("dbtiresoriginal", "Original tire of new vehicle", "ORIGINAL");
    f.check("dbtiresused", "Purchased as used or retreaded tire", "USED");
    f.check("dbtiresinactive", "Inactive", "INACTIVE");
    return f.form();
}

// A dataset nobody has opened yet is left closed, so rereading the lists does not run queries for
// pages that are not in use.
void refreshOpen(Dataset& ds) {
    if (ds.isOpen())
        ds.refresh();
}

} // namespace

TireInventoryPage::TireInventoryPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent),
      tireHistory_(app.db.dataset(tires::qryTireTrack)) {
    // Has to come first: it creates btnMileage_ and onlyActive_ and the named check box that the
    // connections below need.
    buildWidgets();
    connect(btnMileage_, &QPushButton::clicked, this,
            &TireInventoryPage::btnTireMileageUpdateClick);
    connect(onlyActive_, &QCheckBox::toggled, this, &TireInventoryPage::onlyactivetiresChange);
    // Connected to clicked, which Qt emits for the user's action but not for setChecked. Showing a
    // record whose flag is already set therefore does not turn its purchase price into 0.
    connect(findChild<QCheckBox*>(QStringLiteral("dbtiresoriginal")), &QCheckBox::clicked, this,
            &TireInventoryPage::dbtiresoriginalChange);
}

const GridColourRule& TireInventoryPage::colourRule() {
    return kInventoryColours;
}

const GridColourRule& TireInventoryPage::historyColourRule() {
    return kHistoryColours;
}

// The buttons with Update Mileage, the filter and the Old Tire module; the
// form; the inventory list and the chosen tire's history beside it.
void TireInventoryPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    // The callback adds this page's own widgets to the common bar and sets btnMileage_ and
    // onlyActive_ on the way; the constructor relies on both afterwards.
    column->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        row->addSpacing(12);
        btnMileage_ = namedButton(bar, "btnTireMileageUpdate", "Update Mileage");
        // Stays disabled until onRowSelected finds a tire, and selectRow disables it again when
        // the list has no row.
        btnMileage_->setEnabled(false);
        row->addWidget(btnMileage_);
        onlyActive_ = named<QCheckBox>(bar, "onlyactivetires");
        onlyActive_->setText(QStringLiteral("Only active tires and vehicle"));
        row->addWidget(onlyActive_);
        row->addWidget(namedButton(bar, "btnOldTireModule", "Old Tire module"));
    }));
    const form::Form form = inventoryForm();
    pagelayout::addForm(column, form::build(form, this, app_.formats, app_.texts));

    auto* lists = new QHBoxLayout;
    auto* grid = named(new GridView(this), "DBGrid57");
    // Values are changed in the form above; the list serves only to choose a row.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    auto* inventoryBox = new QGroupBox(QStringLiteral("Tire inventory list"), this);
    auto* inventoryColumn = new QVBoxLayout(inventoryBox);
    inventoryColumn->addWidget(grid);
    // The stretch factors 3 here and 2 for the history divide the width: of 1000 pixels the
    // inventory gets about 600 and the history about 400.
    lists->addWidget(inventoryBox, 3);
    auto* historyBox = new QGroupBox(QStringLiteral("Tire history"), this);
    auto* historyColumn = new QVBoxLayout(historyBox);
    history_ = tiregrid::create(historyBox, "DBGrid65", app_, tireHistory_,
                                ColumnTitles{{"ID", "title_65_0"},
                                             {"DATE", "title_65_1"},
                                             {"ODOMETER", "title_65_2"},
                                             {"VEHICLE", "title_65_3"},
                                             {"POSITION", "title_65_4"},
                                             {"MILEAGE", "title_65_5"},
                                             {"MOUNT", "title_65_6"},
                                             {"DISMOUNT", "title_65_7"},
                                             {"INSPECTION", "title_65_8"},
                                             {"REPAIR", "title_65_9"},
                                             {"OTHER", "title_65_10"},
                                             {"OPERATION", "title_65_11"},
                                             {"COST", "title_65_12"},
                                             {"GARAGE", "title_65_13"},
                                             {"TECHNICIAN", "title_65_14"},
                                             {"TREAD", "title_65_15"},
                                             {"PRESSURE", "title_65_16"}});
    // The cast relies on tiregrid::create having given the grid a DatasetModel. The odometer is
    // passed as a function, so it is read when it is asked for and not frozen at the value it had
    // when the page was built.
    styleGrid(
        *history_, *static_cast<DatasetModel*>(history_->model()), app_,
        [this] { return app_.session.working.odometer(); }, &kHistoryColours);
    auto* exportHistory = namedButton(historyBox, "btnExport27", "Export");
    connect(exportHistory, &QPushButton::clicked, this, &TireInventoryPage::btnExport27Click);
    auto* historyBar = new QHBoxLayout;
    historyBar->addWidget(exportHistory);
    historyBar->addStretch();
    historyColumn->addLayout(historyBar);
    historyColumn->addWidget(history_);
    lists->addWidget(historyBox, 2);
    column->addLayout(lists, 1);
    // Binds the controls that form::build created above to their fields, so it cannot move ahead
    // of the form.
    attach(form::bindings(form));
    connect(button(QStringLiteral("btnOldTireModule")), &QPushButton::clicked, this,
            [this] { shell_.runModuleSwitch(QStringLiteral("btnOldTireModule")); });
}

// The chosen tire's history as it is listed.
void TireInventoryPage::btnExport27Click() {
    SpreadsheetExport(app_.texts, app_.formats, app_.platform, app_.report)
        .run("btnExport27Click", tireHistory_, {});
}

void TireInventoryPage::DBGrid57CellClick() {
    gridCellClick();
}

void TireInventoryPage::LoadTiresLists() {
    guardedRun(QStringLiteral("LoadTiresLists"), [this] { loadLists(); });
}

void TireInventoryPage::rereadTireLists() {
    // Includes tblTires itself, unlike afterSave, because here the rows may have been changed from
    // outside this page. The form is shown anew afterwards so that it does not keep values from
    // before the refresh.
    for (const DatasetDefinition* list :
         {&tires::tblTires, &tires::qryTireAvailable, &tires::qryTireMounted, &tires::qryTireTrack})
        refreshOpen(app_.db.dataset(*list));
    showData();
}

void TireInventoryPage::showHistoryOf(const std::optional<QString>& tireCode) {
    // No tire is expressed as a code that matches no row, so the history is emptied by the same
    // filter that otherwise selects it.
    const QString code = tireCode.value_or(QString::fromLatin1(kNoTire));
    // The condition is given twice, as a predicate and as text, and both have to say the same: for
    // the code T5 the text reads TIREID='T5'. The predicate holds its own copy of the code because
    // it is used after this call has returned.
    tireHistory_.setFilter(
        [code](const Row& row) { return row.value(u"TIREID").toString() == code; },
        QStringLiteral("TIREID='%1'").arg(code));
}

void TireInventoryPage::onRowSelected() {
    btnMileage_->setEnabled(true);
    showHistoryOf(dataset().value(u"TIREID").toString());
}

void TireInventoryPage::selectRow() {
    // The base class goes first, since the code below overrides the button states it has set.
    RecordPage::selectRow();
    // A record being created has no stored ID yet; without this return it would be taken for an
    // empty list and its buttons would be switched off.
    if (creating())
        return;
    // currentId gives 0 for a closed or empty dataset. Then one button state is left on, the
    // mileage cannot be updated and the history lists nothing.
    if (tiregrid::currentId(dataset()) < 1) {
        setButtons(true, false, false, false, false);
        btnMileage_->setEnabled(false);
        showHistoryOf(std::nullopt);
    }
}

// The completed periods' distance, unless the tire runs and its mileage
// already counts the running period too.
void TireInventoryPage::beforePost() {
    Dataset& ds = dataset();
    // The sum is looked up under the code now in the row and is none when the tire has no logged
    // distance; savedMileage then leaves the stored value alone. The result is set in the row
    // before it is posted, so it is stored by the same save.
    const std::optional<double> completed =
        tireops::completedMileage(app_.db.connection(), ds.value(u"TIREID").toString());
    ds.setValue(u"MILEAGE", tireops::savedMileage(completed, ds.value(u"MILEAGE"),
                                                  ds.value(u"MOUNTED").isTrue()));
}

void TireInventoryPage::afterSave() {
    // These lists come from queries of their own and would go on showing the tire as it was before
    // the save. Only those already open are read again.
    for (const DatasetDefinition* list :
         {&tires::qryTireAvailable, &tires::qryTireMounted, &tires::qryTireTrack})
        refreshOpen(app_.db.dataset(*list));
}

void TireInventoryPage::btnTireMileageUpdateClick() {
    guardedRun(QStringLiteral("btnTireMileageUpdateClick"), [this] { updateMileage(); });
}

// The completed periods and the running one up to the odometer the user
// gives. An odometer below the latest mount's is refused like a dismount.
void TireInventoryPage::updateMileage() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty())
        return;
    // Only a mounted tire has a running period to measure; for the others the user gets a message
    // and the row is not touched.
    if (!ds.value(u"MOUNTED").isTrue()) {
        app_.dialogs().showMessage(app_.texts, "msg_64", "msg_264", Dialogs::Kind::Information,
                                   Dialogs::Ok);
        return;
    }
    Connection& db = app_.db.connection();
    const QString code = ds.value(u"TIREID").toString();
    // A tire on its first mount has no completed period, which counts as 0 here.
    const double completed = tireops::completedMileage(db, code).value_or(0);
    // Stays 0 when the tire has no mount row with an odometer, or when the prompt is answered
    // without a value; MILEAGE then becomes the completed distance alone.
    double running = 0;
    if (const std::optional<tireops::MountStart> start = tireops::latestMount(db, code)) {
        const prompt::Answer<double> answer =
            prompt::askOdometer(app_, {"msg_262", "msg_263", QString(), start->vehicle});
        // Abandoning the prompt ends the update with nothing changed, whereas an answer without a
        // value goes on below.
        if (answer.abandoned)
            return;
        if (answer.value) {
            const double odometer = *answer.value;
            // An odometer equal to the mount's is accepted and gives a running distance of 0; a
            // lower one would give a negative distance.
            if (odometer < start->odometer) {
                app_.dialogs().showMessage(app_.texts, "msg_64", "msg_183", Dialogs::Kind::Warning,
                                           Dialogs::Ok);
                return;
            }
            // With 12000 completed, a mount at 50000 and an answer of 53500, the running period is
            // 3500 and MILEAGE becomes 15500.
            running = odometer - start->odometer;
        }
    }
    // Everything that can refuse or abandon the update lies above this line. A row already being
    // edited is not put into editing again, so its pending changes are posted together with the
    // new mileage.
    binder().commit();
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(u"MILEAGE", Value(completed + running));
    // The stamps belong to the same change, so they have to be in the row before post() ends the
    // editing; applyUpdates then takes the posted row to the database.
    writeStamps();
    ds.post();
    ds.applyUpdates(db);
    showData();
    app_.dialogs().showMessage(app_.texts, "msg_64",
                               completed + running != 0 ? "msg_184" : "msg_261",
                               Dialogs::Kind::Information, Dialogs::Ok);
}

// The active tires on the chosen vehicle or on none.
void TireInventoryPage::onlyactivetiresChange() {
    guardedRun(QStringLiteral("onlyactivetiresChange"), [this] {
        Dataset& ds = dataset();
        if (onlyActive_->isChecked()) {
            // Copied, because the filter outlives this call; it goes on comparing with the vehicle
            // that was chosen when the box was ticked.
            const QString vehicle = app_.session.working.vehicle;
            ds.setFilter(
                [vehicle](const Row& row) {
                    const QString on = row.value(u"VEHICLE").toString();
                    // An empty VEHICLE means a tire in stock, since a dismount clears the field.
                    // With vehicle V1 chosen, active tires on V1 and in stock stay in the list,
                    // while those on V2 and all inactive ones drop out.
                    return !row.value(u"INACTIVE").isTrue() && (on == vehicle || on.isEmpty());
                },
                QStringLiteral("not INACTIVE and (VEHICLE='%1' or VEHICLE='')").arg(vehicle));
        } else {
            ds.clearFilter();
        }
        showData();
    });
    // The filter may have removed the row the page stood on, so the selection is handled as if the
    // grid had been clicked. It stands outside the guarded part and follows whether or not the
    // filter could be set.
    DBGrid57CellClick();
}

// An original tire of a new vehicle has no purchase price of its own.
void TireInventoryPage::dbtiresoriginalChange() {
    guardedRun(QStringLiteral("dbtiresoriginalChange"), [this] {
        auto* original = findChild<QCheckBox*>(QStringLiteral("dbtiresoriginal"));
        // Clearing the box does not bring an earlier price back; it stays as it is.
        if (!original->isChecked())
            return;
        Dataset& ds = dataset();
        // A field can be set only in a row that is being edited; an empty or closed dataset has no
        // row to put into that state.
        if (ds.isOpen() && !ds.isEditing() && !ds.isEmpty())
            ds.edit();
        if (ds.isEditing())
            ds.setValue(u"PURPRICE", Value(0.0));
        // Written to the control as well, so that it shows 0 even when there was no row to edit.
        findChild<QLineEdit*>(QStringLiteral("dbtirespurchaseprice"))->setText(QStringLiteral("0"));
    });
}
