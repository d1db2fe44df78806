#include "tires/tirespage.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/guarded.h"
#include "base/listloaders.h"
#include "base/typedprompt.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "data/stamps.h"
#include "tires/tireoperations.h"
#include "tires/wheelplan.h"
#include "ui/datasetmodel.h"
#include "ui/fieldcaption.h"
#include "ui/formtable.h"
#include "ui/gridcolours.h"
#include "ui/gridstyle.h"
#include "ui/spreadsheetexport.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const GridColourRule kInventoryColours{"DBGrid57", "tblTires", GridColourKind::PaletteA,
                                       OpenWhen::FlagClear, "INACTIVE"};
const GridColourRule kHistoryColours{"DBGrid65", nullptr, GridColourKind::SelectedRowOnly};

// A code no tire has: the history lists nothing.
constexpr const char* kNoTire = "00112233665544778899AAA";

// ---- the inventory ---------------------------------------------------------

} // namespace

RecordPage::Declaration TireInventoryPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("TabSheet54");
    d.dataset = QStringLiteral("tblTires");
    d.record = QStringLiteral("Tires");
    d.grid = QStringLiteral("DBGrid57");
    d.list = recordlist::kMainRecords;
    for (const char* column : {"ID", "TIREID", "DOT", "TYPE", "MANUFACTURER", "MODEL", "SIZE",
                               "PURDATE", "MILEAGE", "VEHICLE", "POSITION", "MOUNTED", "INACTIVE"})
        d.gridColumns << QString::fromLatin1(column);
    d.gridTitles = 57;
    d.editHandler = QStringLiteral("dbtiresidChange");
    d.gridHandler = QStringLiteral("DBGrid57CellClick");
    d.homeButton = QStringLiteral("btnHome43");
    d.listLoader = QStringLiteral("LoadTiresLists");
    d.keyControls = {QStringLiteral("dbtiresid"), QStringLiteral("dbtirespurchasedate")};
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

form::Form inventoryForm() {
    form::Builder f;
    f.panel("pnltires", "Tire");
    f.text("dbtiresid", "Tire ID", "TIREID").key();
    f.text("dbtiresdot", "DOT T.I.N.", "DOT");
    f.lookup("dbtiresmanufacturer", "Manufacturer", "MANUFACTURER");
    f.lookup("dbtiresmodel", "Model", "MODEL");
    f.lookup("dbtirestype", "Type", "TYPE");
    f.text("dbtiressize", "Size", "SIZE");
    f.column();
    f.date("dbtirespurchasedate", "Purchase Date", "PURDATE").key();
    f.text("dbtirespurchasemileage", "Mileage at Purchase", "PURODO");
    f.text("dbtirespurchaseprice", "Purchase Price", "PURPRICE").key();
    f.lookup("dbtiresdealer", "Dealer", "DEALER");
    f.lookup("dbtiresaccount", "Account", "ACCOUNT");
    f.column();
    f.date("dbtireswarrantydate", "Warranty Date", "WARDATE");
    f.text("dbtireswarrantyodometer", "Warranty Odometer", "WARODO");
    f.check("dbtiresoriginal", "Original tire of new vehicle", "ORIGINAL");
    f.check("dbtiresused", "Purchased as used or retreaded tire", "USED");
    f.check("dbtiresinactive", "Inactive", "INACTIVE");
    return f.form();
}

// ---- the wheel tab ---------------------------------------------------------

constexpr const char* kBoxKinds[][2] = {{"dbtireenabled", "ENABLED"},
                                        {"dbtiredual", "DUAL"},
                                        {"dbtiredrive", "DRIVE"},
                                        {"dbtiresteer", "STEER"}};
constexpr const char* kBoxCaptions[] = {"Enabled", "Dual", "Drive", "Steer"};

QString boxName(int kind, int axle) {
    return QString::fromLatin1(kBoxKinds[kind][0]) + QString::number(axle);
}

form::Form mountForm() {
    form::Builder f;
    f.panel("pnltiremount", "Mount");
    f.lookup("cbmountposition", "Position to mount", nullptr).key();
    f.date("tiremountdate", "Date", nullptr).key();
    f.text("tiremountodometer", "Odometer", nullptr).key();
    f.text("tiremountcost", "Cost", nullptr).key();
    f.text("tiremounttread", "Tread", nullptr);
    f.column();
    f.text("tiremountpressure", "Pressure", nullptr);
    f.lookup("tiremounttechnician", "Technician", nullptr);
    f.lookup("tiremountgarage", "Garage", nullptr);
    f.memo("tiremountnote", "Note", nullptr, 2);
    f.button("btnTireMount", "Mount");
    return f.form();
}

form::Form operationForm() {
    form::Builder f;
    f.panel("pnltireoperation", "Operation");
    f.date("tiredismountdate", "Date", nullptr);
    f.text("tiredismountodometer", "Odometer", nullptr);
    f.text("tiredismountcost", "Cost", nullptr);
    f.text("tiredismounttread", "Tread", nullptr);
    f.text("tiredismountpressure", "Pressure", nullptr);
    f.column();
    f.lookup("tiredismounttechnician", "Technician", nullptr);
    f.lookup("tiredismountgarage", "Garage", nullptr);
    f.memo("tiredismountnote", "Note", nullptr, 2);
    f.text("tiredismountother", "Other operation", nullptr);
    f.group("Associate with Trip (repair, inspection or other)", "gbtiretrip");
    f.check("cbtirewithtrip", "associate tire operation with the following trip", nullptr);
    f.check("cbtiretriponlyactive", "only open trips", nullptr);
    f.lookup("dbtiretripidname", "Trip", nullptr);
    f.text("dbtiretripidno", "Trip ID", nullptr).readOnly();
    f.beside().text("dbtiretripiddate", "Date", nullptr).readOnly();
    f.beside().text("dbtiretripiddriver", "Driver", nullptr).readOnly();
    return f.form();
}

QTableView* tireGrid(QWidget* parent, const char* name, AppContext& app, const char* dataset,
                     std::initializer_list<const char*> fields, int titles) {
    auto* grid = named<GridView>(parent, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    auto* model = new DatasetModel(app.db.dataset(QString::fromLatin1(dataset)), app.formats, grid);
    QStringList shown;
    for (const char* f : fields)
        shown << QString::fromLatin1(f);
    model->setFields(shown);
    model->setGridTitles(app.texts, titles);
    for (const char* number : {"ODOMETER", "MILEAGE", "COST", "TREAD", "PRESSURE", "WARODO"})
        model->setNumberFormat(QString::fromLatin1(number), QStringLiteral("0.####"));
    grid->setModel(model);
    return grid;
}

// Moves the grid's dataset to the clicked row.
void followGrid(QTableView* grid) {
    auto* model = static_cast<DatasetModel*>(grid->model());
    Dataset& ds = model->dataset();
    const QModelIndex at = grid->currentIndex();
    if (ds.isOpen() && at.isValid() && at.row() < ds.recordCount())
        ds.setRecNo(at.row() + 1);
}

std::int64_t currentId(const Dataset& ds) {
    if (!ds.isOpen() || ds.isEmpty())
        return 0;
    return ds.value(u"ID").toInt64(0);
}

void refreshOpen(Dataset& ds) {
    if (ds.isOpen())
        ds.refresh();
}

} // namespace

// ---- TireInventoryPage -------------------------------------------------------

TireInventoryPage::TireInventoryPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    buildWidgets();
    connect(btnMileage_, &QPushButton::clicked, this,
            &TireInventoryPage::btnTireMileageUpdateClick);
    connect(onlyActive_, &QCheckBox::toggled, this, &TireInventoryPage::onlyactivetiresChange);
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
    column->addWidget(buildButtonBar([this](QWidget* bar, QHBoxLayout* row) {
        row->addSpacing(12);
        btnMileage_ = namedButton(bar, "btnTireMileageUpdate", "Update Mileage");
        btnMileage_->setEnabled(false);
        row->addWidget(btnMileage_);
        onlyActive_ = named<QCheckBox>(bar, "onlyactivetires");
        onlyActive_->setText(QStringLiteral("Only active tires and vehicle"));
        row->addWidget(onlyActive_);
        row->addWidget(namedButton(bar, "btnOldTireModule", "Old Tire module"));
    }));
    const form::Form form = inventoryForm();
    pagelayout::addForm(column, form::build(form, this, app_.formats));

    auto* lists = new QHBoxLayout;
    auto* grid = named(new GridView(this), "DBGrid57");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    auto* inventoryBox = new QGroupBox(QStringLiteral("Tire inventory list"), this);
    auto* inventoryColumn = new QVBoxLayout(inventoryBox);
    inventoryColumn->addWidget(grid);
    lists->addWidget(inventoryBox, 3);
    auto* historyBox = new QGroupBox(QStringLiteral("Tire history"), this);
    auto* historyColumn = new QVBoxLayout(historyBox);
    history_ = tireGrid(historyBox, "DBGrid65", app_, "qryTireTrack",
                        {"ID", "DATE", "ODOMETER", "VEHICLE", "POSITION", "MILEAGE", "MOUNT",
                         "DISMOUNT", "INSPECTION", "REPAIR", "OTHER", "OPERATION", "COST", "GARAGE",
                         "TECHNICIAN", "TREAD", "PRESSURE"},
                        65);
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
    attach(form::bindings(form));
    connect(button(QStringLiteral("btnOldTireModule")), &QPushButton::clicked, this,
            [this] { shell_.runModuleSwitch(QStringLiteral("btnOldTireModule")); });
}

// The chosen tire's history as it is listed.
void TireInventoryPage::btnExport27Click() {
    const QString button = QStringLiteral("btnExport27");
    for (const ExportButton& exporter : exportButtons()) {
        if (button == QLatin1String(exporter.button)) {
            SpreadsheetExport(app_.texts, app_.formats, app_.platform, app_.report)
                .run("btnExport27Click", app_.db.dataset(QString::fromLatin1(exporter.dataset)),
                     exporter.columns());
        }
    }
}

void TireInventoryPage::DBGrid57CellClick() {
    gridCellClick();
}

void TireInventoryPage::LoadTiresLists() {
    guardedRun(QStringLiteral("LoadTiresLists"), [this] { loadLists(); });
}

void TireInventoryPage::loadLists() {
    RecordPage::loadLists();
    if (moreLists_)
        moreLists_();
}

void TireInventoryPage::rereadTireLists() {
    for (const char* name : {"tblTires", "qryTireAvailable", "qryTireMounted", "qryTireTrack"})
        refreshOpen(app_.db.dataset(QString::fromLatin1(name)));
    showData();
}

void TireInventoryPage::showHistoryOf(const std::optional<QString>& tireCode) {
    const QString code = tireCode.value_or(QString::fromLatin1(kNoTire));
    app_.db.dataset(u"qryTireTrack")
        .setFilter([code](const Row& row) { return row.value(u"TIREID").toString() == code; },
                   QStringLiteral("TIREID='%1'").arg(code));
}

void TireInventoryPage::onRowSelected() {
    btnMileage_->setEnabled(true);
    showHistoryOf(dataset().value(u"TIREID").toString());
}

void TireInventoryPage::selectRow() {
    RecordPage::selectRow();
    if (creating())
        return;
    if (currentId(dataset()) < 1) {
        setButtons(true, false, false, false, false);
        btnMileage_->setEnabled(false);
        showHistoryOf(std::nullopt);
    }
}

// The completed periods' distance, unless the tire runs and its mileage
// already counts the running period too.
void TireInventoryPage::beforePost() {
    Dataset& ds = dataset();
    const std::optional<double> completed =
        tireops::completedMileage(app_.db.connection(), ds.value(u"TIREID").toString());
    ds.setValue(u"MILEAGE", tireops::savedMileage(completed, ds.value(u"MILEAGE"),
                                                  ds.value(u"MOUNTED").isTrue()));
}

void TireInventoryPage::afterSave() {
    for (const char* name : {"qryTireAvailable", "qryTireMounted", "qryTireTrack"})
        refreshOpen(app_.db.dataset(QString::fromLatin1(name)));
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
    if (!ds.value(u"MOUNTED").isTrue()) {
        app_.dialogs().showMessage(app_.texts, "msg_64", "msg_264", Dialogs::Kind::Information,
                                   Dialogs::Ok);
        return;
    }
    Connection& db = app_.db.connection();
    const QString code = ds.value(u"TIREID").toString();
    const double completed = tireops::completedMileage(db, code).value_or(0);
    double running = 0;
    if (const std::optional<tireops::MountStart> start = tireops::latestMount(db, code)) {
        const prompt::Answer<double> answer =
            prompt::askOdometer(app_, {"msg_262", "msg_263", QString(), start->vehicle});
        if (answer.abandoned)
            return;
        if (answer.value) {
            const double odometer = *answer.value;
            if (odometer < start->odometer) {
                app_.dialogs().showMessage(app_.texts, "msg_64", "msg_183", Dialogs::Kind::Warning,
                                           Dialogs::Ok);
                return;
            }
            running = odometer - start->odometer;
        }
    }
    binder().commit();
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(u"MILEAGE", Value(completed + running));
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
            const QString vehicle = app_.session.working.vehicle;
            ds.setFilter(
                [vehicle](const Row& row) {
                    const QString on = row.value(u"VEHICLE").toString();
                    return !row.value(u"INACTIVE").isTrue() && (on == vehicle || on.isEmpty());
                },
                QStringLiteral("not INACTIVE and (VEHICLE='%1' or VEHICLE='')").arg(vehicle));
        } else {
            ds.clearFilter();
        }
        showData();
    });
    DBGrid57CellClick();
}

// An original tire of a new vehicle has no purchase price of its own.
void TireInventoryPage::dbtiresoriginalChange() {
    guardedRun(QStringLiteral("dbtiresoriginalChange"), [this] {
        auto* original = findChild<QCheckBox*>(QStringLiteral("dbtiresoriginal"));
        if (!original->isChecked())
            return;
        Dataset& ds = dataset();
        if (ds.isOpen() && !ds.isEditing() && !ds.isEmpty())
            ds.edit();
        if (ds.isEditing())
            ds.setValue(u"PURPRICE", Value(0.0));
        findChild<QLineEdit*>(QStringLiteral("dbtirespurchaseprice"))->setText(QStringLiteral("0"));
    });
}

// ---- WheelTab ----------------------------------------------------------------

WheelTab::WheelTab(AppContext& app, PageShell& shell, TireInventoryPage& inventory, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell), inventory_(inventory) {
    setObjectName(QStringLiteral("TabSheet55"));
    auto* row = new QHBoxLayout(this);
    plan_ = named<WheelPlan>(this, "Image1");
    row->addWidget(plan_, 0, Qt::AlignTop);
    row->addWidget(buildConfiguration(), 0, Qt::AlignTop);
    operations_ = named<QTabWidget>(this, "PageControl15");
    operations_->addTab(buildAvailable(), QStringLiteral("Available Tires to Mount"));
    operations_->addTab(buildMounted(), QStringLiteral("Tires Mounted onto this Vehicle"));
    row->addWidget(operations_, 1);
    connect(operations_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) {
            plan_->setMarked(std::nullopt);
            DBGrid63CellClick();
        } else {
            DBGrid64CellClick();
        }
    });

    std::vector<FieldBinder::Binding> bindings;
    for (int k = 1; k <= wheels::kAxles; ++k) {
        for (int kind = 0; kind < 4; ++kind)
            bindings.push_back(
                {boxName(kind, k), QString::fromLatin1(kBoxKinds[kind][1]) + QString::number(k)});
    }
    binder_ = new FieldBinder(*this, app_.db.dataset(u"tblTireConfig"), app_.formats, app_.clock(),
                              std::move(bindings), this);
    connect(binder_, &FieldBinder::edited, this, [this](const QString& control) {
        run((control + QStringLiteral("Change")).toLatin1().constData(),
            [this, &control] { boxChanged(control); });
    });
}

QWidget* WheelTab::buildConfiguration() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(0);
    for (int kind = 0; kind < 4; ++kind)
        grid->addWidget(new QLabel(QString::fromLatin1(kBoxCaptions[kind]), panel), 0, kind + 1);
    for (int k = 1; k <= wheels::kAxles; ++k) {
        grid->addWidget(new QLabel(QString::number(k), panel), k, 0);
        for (int kind = 0; kind < 4; ++kind) {
            auto* box = new QCheckBox(panel);
            box->setObjectName(boxName(kind, k));
            box->setToolTip(QString::fromLatin1(kBoxCaptions[kind]));
            grid->addWidget(box, k, kind + 1, Qt::AlignHCenter);
        }
    }
    auto* save = namedButton(panel, "btnSaveTireConfig", "Save wheel configuration");
    grid->addWidget(save, wheels::kAxles + 1, 0, 1, 5);
    auto* refresh = namedButton(panel, "btnRefreshTireConfig", "Refresh");
    refresh->hide();
    auto* check = namedButton(panel, "btnCheckTirePos", "CheckPos");
    check->hide();
    connect(save, &QPushButton::clicked, this, &WheelTab::btnSaveTireConfigClick);
    connect(refresh, &QPushButton::clicked, this, &WheelTab::btnRefreshTireConfigClick);
    connect(check, &QPushButton::clicked, this, &WheelTab::btnCheckTirePosClick);
    return panel;
}

QWidget* WheelTab::buildAvailable() {
    auto* sheet = named<QWidget>(this, "TabSheet59");
    auto* column = new QVBoxLayout(sheet);
    available_ = tireGrid(sheet, "DBGrid63", app_, "qryTireAvailable",
                          {"ID", "TIREID", "DOT", "SIZE", "MANUFACTURER", "MODEL", "TYPE",
                           "MILEAGE", "PURDATE", "ORIGINAL", "USED", "WARDATE", "WARODO"},
                          63);
    pagelayout::addGrid(column, available_, 3);
    pagelayout::addForm(column, form::build(mountForm(), sheet, app_.formats));
    positions_ = sheet->findChild<LookupCombo*>(QStringLiteral("cbmountposition"));
    auto* mount = sheet->findChild<QPushButton*>(QStringLiteral("btnTireMount"));
    mount->setEnabled(false);
    connect(mount, &QPushButton::clicked, this, &WheelTab::btnTireMountClick);
    connect(available_, &QTableView::clicked, this, &WheelTab::DBGrid63CellClick);
    return sheet;
}

QWidget* WheelTab::buildMounted() {
    auto* sheet = named<QWidget>(this, "TabSheet60");
    auto* column = new QVBoxLayout(sheet);
    mounted_ = tireGrid(sheet, "DBGrid64", app_, "qryTireMounted",
                        {"ID", "POSITION", "TIREID", "DOT", "SIZE", "MILEAGE", "MANUFACTURER",
                         "MODEL", "TYPE", "PURDATE", "ORIGINAL", "USED", "WARDATE", "WARODO"},
                        64);
    pagelayout::addGrid(column, mounted_, 3);
    mounted_->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> names[] = {{"btnTireDismount", "Dismount"},
                                                         {"btnTireRepair", "Repair"},
                                                         {"btnTireInspection", "Inspection"},
                                                         {"btnTireOther", "Other"}};
    for (const auto& [name, caption] : names) {
        auto* b = namedButton(sheet, name, caption);
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    pagelayout::addForm(column, form::build(operationForm(), sheet, app_.formats));
    const auto connectButton = [&](const char* name, void (WheelTab::*handler)()) {
        connect(sheet->findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked,
                this, handler);
    };
    connectButton("btnTireDismount", &WheelTab::btnTireDismountClick);
    connectButton("btnTireRepair", &WheelTab::btnTireRepairClick);
    connectButton("btnTireInspection", &WheelTab::btnTireInspectionClick);
    connectButton("btnTireOther", &WheelTab::btnTireOtherClick);
    connect(sheet->findChild<QCheckBox*>(QStringLiteral("cbtiretriponlyactive")),
            &QCheckBox::toggled, this, &WheelTab::cbtiretriponlyactiveChange);
    connect(sheet->findChild<LookupCombo*>(QStringLiteral("dbtiretripidname")),
            &QComboBox::currentIndexChanged, this, [this] { tripPicked(); });
    connect(mounted_, &QTableView::clicked, this, &WheelTab::DBGrid64CellClick);
    return sheet;
}

void WheelTab::run(const char* handler, const std::function<void()>& body) {
    guarded(app_.report, handler, body);
}

QString WheelTab::text(const char* control) const {
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
}

void WheelTab::prepare() {
    const QDate today = app_.clock().today();
    for (const char* picker : {"tiremountdate", "tiredismountdate"})
        findChild<DateEdit*>(QString::fromLatin1(picker))->showDate(today);
    openTrips();
}

void WheelTab::fillLists() {
    const listloaders::LoaderContext context{app_.session.working.vehicle,
                                             app_.session.working.site, app_.formats};
    const listloaders::LoaderItems items =
        listloaders::runLoader(app_.db.connection(), QStringLiteral("LoadTiresLists"), context);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (auto* combo = findChild<LookupCombo*>(it.key()))
            combo->setOffered(it.value());
    }
}

// ---- the configuration -------------------------------------------------------

wheels::Configuration WheelTab::boxes() const {
    wheels::Configuration config{};
    for (int k = 1; k <= wheels::kAxles; ++k) {
        wheels::Axle& a = config[static_cast<std::size_t>(k - 1)];
        bool* flags[] = {&a.enabled, &a.dual, &a.drive, &a.steer};
        for (int kind = 0; kind < 4; ++kind)
            *flags[kind] = findChild<QCheckBox*>(boxName(kind, k))->isChecked();
    }
    return config;
}

void WheelTab::btnRefreshTireConfigClick() {
    run("btnRefreshTireConfigClick", [this] {
        binder_->showRecord();
        plan_->setConfiguration(boxes());
    });
}

// A box redraws its axle at once; an axle without Enabled has no twins.
// Taking away the wheels a mounted tire stands on is refused.
void WheelTab::boxChanged(const QString& control) {
    auto* box = findChild<QCheckBox*>(control);
    int axle = 0;
    for (const auto& kind : kBoxKinds) {
        if (control.startsWith(QLatin1String(kind[0])))
            axle = control.mid(static_cast<int>(qstrlen(kind[0]))).toInt();
    }
    auto* dual = findChild<QCheckBox*>(boxName(1, axle));
    const bool enabledOff = control.startsWith(QLatin1String("dbtireenabled")) && !box->isChecked();
    wheels::Configuration next = boxes();
    if (enabledOff)
        next[static_cast<std::size_t>(axle - 1)].dual = false;
    const std::vector<int> lost = wheels::lostTakenPositions(
        next, tireops::takenPositions(app_.db.connection(), app_.session.working.vehicle));
    if (!lost.empty()) {
        box->setChecked(!box->isChecked());
        binder_->showRecord();
        app_.dialogs().showMessage(app_.texts, "msg_64", "tire_2", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    Dataset& config = app_.db.dataset(u"tblTireConfig");
    if (!config.isEditing())
        config.edit();
    binder_->commit();
    if (enabledOff) {
        dual->setChecked(false);
        config.setValue(QStringLiteral("DUAL%1").arg(axle), Value(false));
    }
    plan_->setConfiguration(boxes());
}

void WheelTab::btnSaveTireConfigClick() {
    run("btnSaveTireConfigClick", [this] {
        if (!app_.rightGranted('S', "msg_26"))
            return;
        Dataset& config = app_.db.dataset(u"tblTireConfig");
        binder_->commit();
        if (!config.isEditing()) {
            if (config.isEmpty())
                config.append();
            else
                config.edit();
        }
        config.setValue(u"VEHICLEID", Value(app_.session.working.vehicle));
        writeStamps(config, app_.session.StatusUser, app_.clock().now());
        config.post();
        config.applyUpdates(app_.db.connection());
        config.refresh();
        binder_->showRecord();
        plan_->setConfiguration(boxes());
        app_.dialogs().showMessage(app_.texts, "msg_64", "msg_177", Dialogs::Kind::Information,
                                   Dialogs::Ok);
    });
}

void WheelTab::btnCheckTirePosClick() {
    run("btnCheckTirePosClick", [this] { checkPositions(); });
}

// The boxes on the screen decide, once they are saved. Whether a position
// is offered.
bool WheelTab::checkPositions() {
    positions_->setOffered({});
    if (app_.db.dataset(u"tblTireConfig").isEditing()) {
        app_.dialogs().showMessage(app_.texts, "msg_64", "msg_197", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return false;
    }
    const QStringList free = wheels::freePositions(
        boxes(), tireops::takenPositions(app_.db.connection(), app_.session.working.vehicle));
    positions_->setOffered(free);
    if (!free.isEmpty())
        positions_->showValue(free.first());
    return !free.isEmpty();
}

void WheelTab::DBGrid63CellClick() {
    run("DBGrid63CellClick", [this] {
        followGrid(available_);
        auto* mount = findChild<QPushButton*>(QStringLiteral("btnTireMount"));
        if (currentId(app_.db.dataset(u"qryTireAvailable")) <= 0) {
            mount->setEnabled(false);
            return;
        }
        mount->setEnabled(checkPositions());
    });
}

void WheelTab::setOperationButtons(bool on) {
    for (const char* name :
         {"btnTireDismount", "btnTireInspection", "btnTireRepair", "btnTireOther"})
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(on);
}

bool WheelTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mounted_ && event->type() == QEvent::KeyRelease)
        DBGrid64CellClick();
    return QWidget::eventFilter(watched, event);
}

void WheelTab::DBGrid64CellClick() {
    run("DBGrid64CellClick", [this] { selectMounted(); });
}

void WheelTab::selectMounted() {
    followGrid(mounted_);
    const Dataset& ds = app_.db.dataset(u"qryTireMounted");
    if (currentId(ds) <= 0) {
        setOperationButtons(false);
        return;
    }
    setOperationButtons(true);
    const std::int64_t position = ds.value(u"POSITION").toInt64(0);
    plan_->setMarked(wheels::axleOf(static_cast<int>(position)) != 0
                         ? std::optional<int>(static_cast<int>(position))
                         : std::nullopt);
}

// ---- the operations ----------------------------------------------------------

tireops::Panel WheelTab::panel(const char* prefix) const {
    const QString p = QString::fromLatin1(prefix);
    const auto field = [&](const char* name) {
        return text((p + QLatin1String(name)).toLatin1().constData());
    };
    // The numbers are read before anything is begun: a slip is told naming
    // its field.
    for (const char* name : {"odometer", "cost", "tread", "pressure"}) {
        const QWidget* edit = findChild<QWidget*>(p + QLatin1String(name));
        typed::amount(fieldCaption(edit), FieldBinder::controlText(edit), app_.formats);
    }
    tireops::Panel panel;
    auto* date = findChild<DateEdit*>(p + QStringLiteral("date"));
    panel.date = date->typedDate(app_.clock().today()).value_or(QDate());
    panel.odometer = field("odometer");
    panel.cost = field("cost");
    panel.tread = field("tread");
    panel.pressure = field("pressure");
    panel.technician = findChild<LookupCombo*>(p + QStringLiteral("technician"))->value();
    panel.garage = findChild<LookupCombo*>(p + QStringLiteral("garage"))->value();
    panel.note = findChild<QPlainTextEdit*>(p + QStringLiteral("note"))->toPlainText();
    return panel;
}

namespace {

// Runs an operation; a refusal is told with its own message.
template <typename F> bool refusedTold(AppContext& app, F&& operation) {
    try {
        operation();
        return false;
    } catch (const tireops::TireRefused& refused) {
        const QByteArray caption = refused.captionId().toLatin1();
        const QByteArray textId = refused.textId().toLatin1();
        app.dialogs().showMessage(app.texts, caption.constData(), textId.constData(),
                                  Dialogs::Kind::Warning, Dialogs::Ok);
        return true;
    }
}

tireops::Context wheelContext(AppContext& app) {
    return {app.db.connection(), app.session.StatusUser, app.clock().now(), app.formats};
}

} // namespace

void WheelTab::btnTireMountClick() {
    run("btnTireMountClick", [this] { mountTire(); });
}

void WheelTab::mountTire() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const std::int64_t tire = currentId(app_.db.dataset(u"qryTireAvailable"));
    const int position = positions_->value().toInt();
    const bool refused = refusedTold(app_, [&] {
        tireops::mount(wheelContext(app_), tire, app_.session.working.vehicle, position,
                       panel("tiremount"), app_.texts.text("msg_178"));
    });
    if (refused)
        return;
    app_.dialogs().showMessage(app_.texts, "msg_64", "msg_182", Dialogs::Kind::Information,
                               Dialogs::Ok);
    findChild<QPushButton*>(QStringLiteral("btnTireMount"))->setEnabled(false);
    positions_->setOffered({});
    afterOperation();
    DBGrid63CellClick();
}

void WheelTab::btnTireDismountClick() {
    run("btnTireDismountClick", [this] { dismountTire(); });
}

void WheelTab::dismountTire() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const std::int64_t tire = currentId(app_.db.dataset(u"qryTireMounted"));
    const bool refused = refusedTold(app_, [&] {
        tireops::dismount(wheelContext(app_), tire, app_.session.working.vehicle,
                          panel("tiredismount"), app_.texts.text("msg_179"));
    });
    if (refused)
        return;
    app_.dialogs().showMessage(app_.texts, "msg_64", "msg_182", Dialogs::Kind::Information,
                               Dialogs::Ok);
    afterOperation();
}

void WheelTab::btnTireInspectionClick() {
    run("btnTireInspectionClick", [this] { work(tireops::Kind::Inspection); });
}

void WheelTab::btnTireRepairClick() {
    run("btnTireRepairClick", [this] { work(tireops::Kind::Repair); });
}

void WheelTab::btnTireOtherClick() {
    run("btnTireOtherClick", [this] { work(tireops::Kind::Other); });
}

void WheelTab::work(tireops::Kind kind) {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    QString name;
    switch (kind) {
    case tireops::Kind::Inspection:
        name = app_.texts.text("msg_180");
        break;
    case tireops::Kind::Repair:
        name = app_.texts.text("msg_181");
        break;
    default:
        name = text("tiredismountother");
        break;
    }
    std::optional<std::int64_t> trip;
    const Dataset& trips = app_.db.dataset(u"qryTireTripID");
    if (findChild<QCheckBox*>(QStringLiteral("cbtirewithtrip"))->isChecked() &&
        !text("dbtiretripidname").isEmpty() && currentId(trips) > 0)
        trip = currentId(trips);
    const std::int64_t tire = currentId(app_.db.dataset(u"qryTireMounted"));
    const tireops::Panel values = panel("tiredismount");
    const bool refused = refusedTold(app_, [&] {
        tireops::recordWork(wheelContext(app_), kind, tire, app_.session.working.vehicle, values,
                            name, trip);
    });
    if (refused) {
        if (kind == tireops::Kind::Other && name.trimmed().isEmpty() &&
            !values.odometer.isEmpty() && !values.cost.isEmpty())
            findChild<QLineEdit*>(QStringLiteral("tiredismountother"))->setFocus();
        return;
    }
    afterOperation();
    app_.dialogs().showMessage(app_.texts, "msg_64", "msg_185", Dialogs::Kind::Information,
                               Dialogs::Ok);
}

void WheelTab::afterOperation() {
    setOperationButtons(false);
    inventory_.rereadTireLists();
    inventory_.DBGrid57CellClick();
}

// The trips a tire operation may be linked to: the vehicle's own.
void WheelTab::openTrips() {
    Dataset& trips = app_.db.dataset(u"qryTireTripID");
    trips.close();
    trips.setSql(tireops::vehicleTripsSql(
                     findChild<QCheckBox*>(QStringLiteral("cbtiretriponlyactive"))->isChecked()),
                 {{QStringLiteral(":vehicle"), Value(app_.session.working.vehicle)}});
    trips.open(app_.db.connection());
    QStringList names;
    for (int i = 0; i < trips.recordCount(); ++i)
        names << trips.row(i).value(u"NAME").toString();
    findChild<LookupCombo*>(QStringLiteral("dbtiretripidname"))->setOffered(names);
    tripPicked();
}

void WheelTab::cbtiretriponlyactiveChange() {
    run("cbtiretriponlyactiveChange", [this] { openTrips(); });
}

void WheelTab::tripPicked() {
    Dataset& trips = app_.db.dataset(u"qryTireTripID");
    const QString name = text("dbtiretripidname");
    const bool found = !name.isEmpty() && trips.isOpen() && trips.locate(u"NAME", Value(name));
    const auto show = [this](const char* control, const QString& value) {
        findChild<QLineEdit*>(QString::fromLatin1(control))->setText(value);
    };
    show("dbtiretripidno", found ? trips.value(u"ID").toString() : QString());
    show("dbtiretripiddate", found ? trips.value(u"DATEFROM").toString() : QString());
    show("dbtiretripiddriver", found ? trips.value(u"DRIVER").toString() : QString());
}

// ---- TiresPage ---------------------------------------------------------------

TiresPage::TiresPage(AppContext& app, PageShell& shell, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tab40"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* tabs = named<QTabWidget>(this, "PageControl14");
    inventory_ = new TireInventoryPage(app, shell, tabs);
    wheels_ = new WheelTab(app, shell, *inventory_, tabs);
    tabs->addTab(inventory_, QStringLiteral("Tire Inventory"));
    tabs->addTab(wheels_, QStringLiteral("Vehicle Wheel Configuration and Tire Management"));
    column->addWidget(tabs);
    inventory_->setMoreLists([this] { wheels_->fillLists(); });
    inventory_->addFormArea(*wheels_);
    // The window's leave protocol runs for the Home button (below).
    inventory_->setHomeHandler([] {});
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        if (tabs->widget(index) == wheels_)
            wheels_->DBGrid63CellClick();
    });
}

bool TiresPage::saveEnabled(const QString& /*saveButton*/) const {
    return inventory_->hasPendingEdits();
}

void TiresPage::cancel(const QString& cancelButton) {
    if (QPushButton* b = inventory_->button(cancelButton))
        b->click();
}

bool TiresPage::untouchedChanges(const QString& dataset) const {
    return dataset == inventory_->declaration().dataset && inventory_->untouchedNewRecord();
}
