/*
 * Runs the wheel tab: the check boxes edit the vehicle's configuration row, and two lists serve to
 * mount a free tire or to dismount, repair, inspect or otherwise work on a mounted one. The plan,
 * the free positions and the refusal test all read the check boxes, while the binder carries them
 * to and from the dataset. A changed configuration has to be saved before positions are offered.
 * Clicking a list moves its dataset to that row, the operation buttons act on the dataset's
 * current row, and after success the lists are read again.
 */
#include "tires/wheeltab.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/guarded.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "data/stamps.h"
#include "tires/tiregrid.h"
#include "tires/tireinventorypage.h"
#include "tires/tireoperations.h"
#include "tires/tiresdatasets.h"
#include "tires/wheelplan.h"
#include "ui/datasetmodel.h"
#include "ui/fieldbinder.h"
#include "ui/fieldcaption.h"
#include "ui/formtable.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The index of a kind is its meaning elsewhere: kBoxCaptions, the flags array in boxes() and the 1
// for dual in boxChanged() follow this order, so a change here has to be made in all of them.
constexpr const char* kBoxKinds[][2] = {{"dbtireenabled", "ENABLED"},
                                        {"dbtiredual", "DUAL"},
                                        {"dbtiredrive", "DRIVE"},
                                        {"dbtiresteer", "STEER"}};
constexpr const char* kBoxCaptions[] = {"Enabled", "Dual", "Drive", "Steer"};

QString boxName(int kind, int axle) {
    return QString::fromLatin1(kBoxKinds[kind][0]) + QString::number(axle);
}

form::Form mountForm() {
    // panel("tiremount") finds these controls by prefix and suffix, so the name parts date,
    // odometer, cost, tread, pressure, technician, garage and note have to match those in
    // operationForm().
    form::Builder f;
    f.panel("pnltiremount", "Mount");
    f.lookup("cbmountposition", "Position to mount", nullptr).key();
    f.date("tiremountdate", "Date", nullptr).key();
    f.text("tiremountodometer", "Odometer", nullptr).key();
    f.text("tiremountcost", "Cost", nullptr).key();
    f.text("tiremounttread", "Tread", nullptr);
    f.column();
    f.text("tiremountpressure", "Pressure", nullptr);
    f.lookup("tiremounttechnician", "Technician", nullptr)
        .offers(offers::people(offers::Technician))
        .plus("btnadd83");
    f.lookup("tiremountgarage", "Garage", nullptr)
        .offers(offers::partners(offers::Garage))
        .plus("btnadd84");
    f.memo("tiremountnote", "Note", nullptr, 2);
    f.button("btnTireMount", "Mount");
    return f.form();
}

form::Form operationForm() {
    // Dismounting and the three kinds of work share these fields; tiredismountother is read for
    // the Other operation alone, and the trip group counts for the work but not for dismounting.
    form::Builder f;
    f.panel("pnltireoperation", "Operation");
    f.date("tiredismountdate", "Date", nullptr);
    f.text("tiredismountodometer", "Odometer", nullptr);
    f.text("tiredismountcost", "Cost", nullptr);
    f.text("tiredismounttread", "Tread", nullptr);
    f.text("tiredismountpressure", "Pressure", nullptr);
    f.column();
    f.lookup("tiredismounttechnician", "Technician", nullptr)
        .offers(offers::people(offers::Technician))
        .plus("btnadd85");
    f.lookup("tiredismountgarage", "Garage", nullptr)
        .offers(offers::partners(offers::Garage))
        .plus("btnadd86");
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

// Moves the grid's dataset to the clicked row.
void followGrid(QTableView* grid) {
    // The cast holds only while the DatasetModel is set on the grid directly; a proxy model
    // between them would break it and the row numbers too.
    auto* model = static_cast<DatasetModel*>(grid->model());
    Dataset& ds = model->dataset();
    const QModelIndex at = grid->currentIndex();
    // Model rows count from 0 and records from 1, so row 2 is record 3. A grid with no current
    // cell leaves the dataset where it is.
    if (ds.isOpen() && at.isValid() && at.row() < ds.recordCount())
        ds.setRecNo(at.row() + 1);
}

} // namespace

WheelTab::WheelTab(AppContext& app, PageShell& shell, TireInventoryPage& inventory, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell), inventory_(inventory),
      config_(app.db.dataset(tires::tblTireConfig)),
      availableTires_(app.db.dataset(tires::qryTireAvailable)),
      mountedTires_(app.db.dataset(tires::qryTireMounted)),
      tripIds_(app.db.dataset(tires::qryTireTripID)) {
    setObjectName(QStringLiteral("TabSheet55"));
    auto* row = new QHBoxLayout(this);
    plan_ = named<WheelPlan>(this, "Image1");
    row->addWidget(plan_, 0, Qt::AlignTop);
    row->addWidget(buildConfiguration(), 0, Qt::AlignTop);
    operations_ = named<QTabWidget>(this, "PageControl15");
    operations_->addTab(buildAvailable(), QStringLiteral("Available Tires to Mount"));
    operations_->addTab(buildMounted(), QStringLiteral("Tires Mounted onto this Vehicle"));
    row->addWidget(operations_, 1);
    // Connected after both sheets are added, because adding the first one already changes the
    // current index, at a time when the mounted sheet is not built yet.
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
        // Ties each box to its column, for example dbtiredrive2 to DRIVE2.
        for (int kind = 0; kind < 4; ++kind)
            bindings.push_back(
                {boxName(kind, k), QString::fromLatin1(kBoxKinds[kind][1]) + QString::number(k)});
    }
    binder_ = new FieldBinder(*this, config_, app_.formats, app_.texts, app_.clock(),
                              std::move(bindings), this);
    connect(binder_, &FieldBinder::edited, this, [this](const QString& control) {
        // The name handed on is made from the box's own, such as "dbtiredual3Change". The captured
        // reference to control requires that the body is run before run() returns.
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
    // Hidden, yet needed: the module's entry clicks this button by name to fill the boxes and the
    // plan.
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
    available_ = tiregrid::create(sheet, "DBGrid63", app_, availableTires_,
                                  ColumnTitles{{"ID", "title_63_0"},
                                               {"TIREID", "title_63_1"},
                                               {"DOT", "title_63_2"},
                                               {"SIZE", "title_63_3"},
                                               {"MANUFACTURER", "title_63_4"},
                                               {"MODEL", "title_63_5"},
                                               {"TYPE", "title_63_6"},
                                               {"MILEAGE", "title_63_7"},
                                               {"PURDATE", "title_63_8"},
                                               {"ORIGINAL", "title_63_9"},
                                               {"USED", "title_63_10"},
                                               {"WARDATE", "title_63_11"},
                                               {"WARODO", "title_63_12"}});
    pagelayout::addGrid(column, available_, 3);
    pagelayout::addForm(column, form::build(mountForm(), sheet, app_.formats, app_.texts));
    // Can be looked up only now that the form is built; checkPositions() and mountTire() use the
    // pointer from here on.
    positions_ = sheet->findChild<LookupCombo*>(QStringLiteral("cbmountposition"));
    auto* mount = sheet->findChild<QPushButton*>(QStringLiteral("btnTireMount"));
    // Stays off until a tire is selected and checkPositions() finds a free place for it.
    mount->setEnabled(false);
    connect(mount, &QPushButton::clicked, this, &WheelTab::btnTireMountClick);
    connect(available_, &QTableView::clicked, this, &WheelTab::DBGrid63CellClick);
    return sheet;
}

QWidget* WheelTab::buildMounted() {
    auto* sheet = named<QWidget>(this, "TabSheet60");
    auto* column = new QVBoxLayout(sheet);
    mounted_ = tiregrid::create(sheet, "DBGrid64", app_, mountedTires_,
                                ColumnTitles{{"ID", "title_64_0"},
                                             {"POSITION", "title_64_1"},
                                             {"TIREID", "title_64_2"},
                                             {"DOT", "title_64_3"},
                                             {"SIZE", "title_64_4"},
                                             {"MILEAGE", "title_64_5"},
                                             {"MANUFACTURER", "title_64_6"},
                                             {"MODEL", "title_64_7"},
                                             {"TYPE", "title_64_8"},
                                             {"PURDATE", "title_64_9"},
                                             {"ORIGINAL", "title_64_10"},
                                             {"USED", "title_64_11"},
                                             {"WARDATE", "title_64_12"},
                                             {"WARODO", "title_64_13"}});
    pagelayout::addGrid(column, mounted_, 3);
    // Moving through the rows with the keys sends no clicked signal, so eventFilter() catches the
    // key for this grid.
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
    pagelayout::addForm(column, form::build(operationForm(), sheet, app_.formats, app_.texts));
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
    // Each call puts both dates back to today and reads the trips again, so a date typed before is
    // replaced.
    const QDate today = app_.clock().today();
    for (const char* picker : {"tiremountdate", "tiredismountdate"})
        findChild<DateEdit*>(QString::fromLatin1(picker))->showDate(today);
    openTrips();
}

// ---- the configuration -------------------------------------------------------

wheels::Configuration WheelTab::boxes() const {
    wheels::Configuration config{};
    for (int k = 1; k <= wheels::kAxles; ++k) {
        wheels::Axle& a = config[static_cast<std::size_t>(k - 1)];
        // Pointers into the axle, in the order of kBoxKinds, let one loop fill the four flags;
        // axle 1 is element 0.
        bool* flags[] = {&a.enabled, &a.dual, &a.drive, &a.steer};
        for (int kind = 0; kind < 4; ++kind)
            *flags[kind] = findChild<QCheckBox*>(boxName(kind, k))->isChecked();
    }
    return config;
}

void WheelTab::btnRefreshTireConfigClick() {
    run("btnRefreshTireConfigClick", [this] {
        // The boxes are filled from the record first, since the plan is drawn from the boxes.
        binder_->showRecord();
        plan_->setConfiguration(boxes());
    });
}

// A box redraws its axle at once; an axle without Enabled has no twins.
// Taking away the wheels a mounted tire stands on is refused.
void WheelTab::boxChanged(const QString& control) {
    auto* box = findChild<QCheckBox*>(control);
    // No box name starts with another kind's prefix, so one kind matches and the rest of the name
    // is the axle: "dbtiredrive2" loses 11 characters and leaves 2. A name that matches none would
    // leave 0, which is no valid axle for the index below.
    int axle = 0;
    for (const auto& kind : kBoxKinds) {
        if (control.startsWith(QLatin1String(kind[0])))
            axle = control.mid(static_cast<int>(qstrlen(kind[0]))).toInt();
    }
    auto* dual = findChild<QCheckBox*>(boxName(1, axle));
    const bool enabledOff = control.startsWith(QLatin1String("dbtireenabled")) && !box->isChecked();
    // The boxes already show the change at this point, so this is the configuration as it would
    // become. With Enabled taken off, the twins go too, so tires on their positions count as lost
    // as well.
    wheels::Configuration next = boxes();
    if (enabledOff)
        next[static_cast<std::size_t>(axle - 1)].dual = false;
    const std::vector<int> lost = wheels::lostTakenPositions(
        next, tireops::takenPositions(app_.db.connection(), app_.session.working.vehicle));
    // This comes before the dataset is put in edit: the box is turned back, the record shown again
    // and the steps below not begun.
    if (!lost.empty()) {
        box->setChecked(!box->isChecked());
        binder_->showRecord();
        app_.dialogs().showMessage(app_.texts, "msg_64", "tire_2", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    Dataset& config = config_;
    // The dataset must be in edit before the binder writes the boxes into it.
    if (!config.isEditing())
        config.edit();
    binder_->commit();
    // The commit above ran before Dual was cleared, so the column is set by hand along with the
    // box.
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
        Dataset& config = config_;
        binder_->commit();
        // Saving without a change is allowed: the dataset is then not in edit and has to be put
        // there before the vehicle and the stamps are set.
        if (!config.isEditing()) {
            if (config.isEmpty())
                config.append();
            else
                config.edit();
        }
        config.setValue(u"VEHICLEID", Value(app_.session.working.vehicle));
        writeStamps(config, app_.session.StatusUser, app_.clock().now());
        // The row is posted, sent to the database and read back in this order; posting also ends
        // the edit state that makes checkPositions() refuse.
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
    // Emptied first, so that a refusal below leaves no position from an earlier selection on
    // offer.
    positions_->setOffered({});
    // While edits are pending, the boxes may show wheels the saved configuration lacks, so no
    // position is offered until it is saved.
    if (config_.isEditing()) {
        app_.dialogs().showMessage(app_.texts, "msg_64", "msg_197", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return false;
    }
    // The taken positions are asked for anew at each call, so a tire mounted a moment ago already
    // counts.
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
        // An id of 0 or less means that no tire is selected, as in an empty list; the positions
        // are then not looked up and no warning appears.
        if (tiregrid::currentId(availableTires_) <= 0) {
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
    // By the time the key is released the grid has moved its current row, so the selection can
    // follow it. The event is passed on and not swallowed.
    if (watched == mounted_ && event->type() == QEvent::KeyRelease)
        DBGrid64CellClick();
    return QWidget::eventFilter(watched, event);
}

void WheelTab::DBGrid64CellClick() {
    run("DBGrid64CellClick", [this] { selectMounted(); });
}

void WheelTab::selectMounted() {
    followGrid(mounted_);
    const Dataset& ds = mountedTires_;
    if (tiregrid::currentId(ds) <= 0) {
        setOperationButtons(false);
        return;
    }
    setOperationButtons(true);
    // A tire whose POSITION lies on no axle can still be worked on, but the plan shows no marker
    // for it.
    const std::int64_t position = ds.value(u"POSITION").toInt64(0);
    plan_->setMarked(wheels::axleOf(static_cast<int>(position)) != 0
                         ? std::optional<int>(static_cast<int>(position))
                         : std::nullopt);
}

// ---- the operations ----------------------------------------------------------

tireops::Panel WheelTab::panel(const char* prefix) const {
    // The prefix picks the form: "tiremount" and "odometer" give tiremountodometer, while
    // "tiredismount" reads the operation form.
    const QString p = QString::fromLatin1(prefix);
    const auto field = [&](const char* name) {
        return text((p + QLatin1String(name)).toLatin1().constData());
    };
    // The numbers are read before anything is begun: a slip is told naming
    // its field.
    for (const char* name : {"odometer", "cost", "tread", "pressure"}) {
        const QWidget* edit = findChild<QWidget*>(p + QLatin1String(name));
        // The result is dropped, since the call is made to check the text; the operation gets the
        // texts themselves further down.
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
    // TireRefused alone is caught here; other exceptions pass on to run(), and the caller does not
    // go on to report success.
    try {
        operation();
        return false;
    } catch (const tireops::TireRefused& refused) {
        // Kept as locals so that the pointers from constData() stay valid through the call.
        const QByteArray caption = refused.captionId().toLatin1();
        const QByteArray textId = refused.textId().toLatin1();
        app.dialogs().showMessage(app.texts, caption.constData(), textId.constData(),
                                  Dialogs::Kind::Warning, Dialogs::Ok);
        return true;
    }
}

tireops::Context wheelContext(AppContext& app) {
    // Built anew for each operation, so its time is that of the operation and its user the one
    // then in the session.
    return {app.db.connection(), app.session.StatusUser, app.clock().now(), app.formats};
}

} // namespace

void WheelTab::btnTireMountClick() {
    run("btnTireMountClick", [this] { mountTire(); });
}

void WheelTab::mountTire() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const std::int64_t tire = tiregrid::currentId(availableTires_);
    // Text that is not a number gives position 0, which then goes to mount() as it is.
    const int position = positions_->value().toInt();
    const bool refused = refusedTold(app_, [&] {
        // panel() runs as an argument, before mount() begins, so a slip in a number stops the
        // operation before it has done anything.
        tireops::mount(wheelContext(app_), tire, app_.session.working.vehicle, position,
                       panel("tiremount"), app_.texts.text("msg_178"));
    });
    if (refused)
        return;
    app_.dialogs().showMessage(app_.texts, "msg_64", "msg_182", Dialogs::Kind::Information,
                               Dialogs::Ok);
    // The position just used must not be offered again. The lists are reread before the last call,
    // which selects the tire now current and asks for the free positions anew.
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
    const std::int64_t tire = tiregrid::currentId(mountedTires_);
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
    // Inspection and repair have fixed names from the texts; the Other operation is named by what
    // the user typed.
    default:
        name = text("tiredismountother");
        break;
    }
    std::optional<std::int64_t> trip;
    // Without the tick no trip is passed, even when the box shows one.
    if (findChild<QCheckBox*>(QStringLiteral("cbtirewithtrip"))->isChecked())
        trip = pickedTrip();
    const std::int64_t tire = tiregrid::currentId(mountedTires_);
    // Read outside refusedTold() because the focus rule below needs the values after a refusal.
    const tireops::Panel values = panel("tiredismount");
    const bool refused = refusedTold(app_, [&] {
        tireops::recordWork(wheelContext(app_), kind, tire, app_.session.working.vehicle, values,
                            name, trip);
    });
    if (refused) {
        // The cursor goes to the name only when it is blank while odometer and cost are filled,
        // that is when the missing name is the likely cause; with an empty cost it stays where it
        // is.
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
    // The reread may change the current row, so the buttons are turned off first; a mounted tire
    // has to be selected again before the next operation.
    setOperationButtons(false);
    inventory_.rereadTireLists();
    inventory_.DBGrid57CellClick();
}

// The trips a tire operation may be linked to: those of every vehicle, or
// only the open ones.
void WheelTab::openTrips() {
    Dataset& trips = tripIds_;
    trips.close();
    trips.setSql(tireops::tripsToLinkSql(
        findChild<QCheckBox*>(QStringLiteral("cbtiretriponlyactive"))->isChecked()));
    trips.open(app_.db.connection());
    QStringList names;
    // Names go in by row order, with doubles and blanks kept, because pickedTrip() takes the index
    // in the box for the row of the dataset; sorting or skipping here would link the wrong trip.
    for (int i = 0; i < trips.recordCount(); ++i)
        names << trips.row(i).value(u"NAME").toString();
    findChild<LookupCombo*>(QStringLiteral("dbtiretripidname"))->setOffered(names);
    // Called outright, as a new list need not change the box's index, and the fields would then
    // keep the trip of the old list.
    tripPicked();
}

void WheelTab::cbtiretriponlyactiveChange() {
    run("cbtiretriponlyactiveChange", [this] { openTrips(); });
}

// The trip the box shows, made the trips' current row: entry i of the box
// is row i of the trips, so of two trips of the same name (two vehicles'
// "Tour") the one picked counts. None when the box shows no offered trip.
std::optional<std::int64_t> WheelTab::pickedTrip() {
    Dataset& trips = tripIds_;
    const auto* box = findChild<LookupCombo*>(QStringLiteral("dbtiretripidname"));
    const int row = box->currentIndex();
    // The index can lag behind the text: if "Tour" was picked and the text then reads "Tou" while
    // the index still points at the row, the comparison fails and no trip is linked.
    if (!trips.isOpen() || box->currentText().isEmpty() || row < 0 || row >= trips.recordCount() ||
        box->itemText(row) != box->currentText())
        return std::nullopt;
    // Entry 0 is record 1. Moving the dataset is part of the result, as tripPicked() reads the
    // other columns from that row.
    trips.setRecNo(row + 1);
    return trips.value(u"ID").toInt64(0);
}

void WheelTab::tripPicked() {
    // Has to come before the reads below, since it moves the trips to the picked row; with no trip
    // found, the three fields are emptied.
    const bool found = pickedTrip().has_value();
    const Dataset& trips = tripIds_;
    const auto show = [this](const char* control, const QString& value) {
        findChild<QLineEdit*>(QString::fromLatin1(control))->setText(value);
    };
    show("dbtiretripidno", found ? trips.value(u"ID").toString() : QString());
    show("dbtiretripiddate", found ? trips.value(u"DATEFROM").toString() : QString());
    show("dbtiretripiddriver", found ? trips.value(u"DRIVER").toString() : QString());
}
