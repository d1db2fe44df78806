/*
 * Builds the reminder tab and the five gauges once and refills them for a vehicle on request.
 * show() settles on one of three states (no vehicle, nothing to list, a filled list) and sets the
 * grid, the hint labels and the tab icon to match. The dataset list_ ties the parts together: the
 * grid's model reads it, a click moves its current record, and the gauge menu acts on that record.
 * vehicle_ keeps the vehicle last shown, which the check box and the menu rely on. The due-item
 * list is filled apart from this, from the session's last scan.
 */
#include "reminders/reminderarea.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/reminderstatus.h"
#include "data/dataset.h"
#include "reminders/duelist.h"
#include "reminders/duetable.h"
#include "reminders/gaugering.h"
#include "reminders/reminders.h"
#include "reminders/remindersdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/gridcolours.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/wraplabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The join drops reminders whose vehicle is not active or has no row. The text ends inside the
// WHERE clause, so show() can append one more AND condition to it.
const QString kListSql = QStringLiteral(
    "select reminder.id,reminder.vehicleid,reminder.name,reminder.startdate,reminder.enddate,"
    "reminder.startodo,reminder.endodo,reminder.due,reminder.status,reminder.maximum,"
    "reminder.active from reminder inner join vehicle where reminder.vehicleid=vehicle.idname "
    "and vehicle.active=1");

// L picks the label class to create, such as WrapLabel, while callers get a plain QLabel. The
// parent owns the label.
template <typename L = QLabel>
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new L(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// An empty string counts as missing just as null does.
bool filled(const Value& v) {
    return !v.isNull() && !v.toString().isEmpty();
}

} // namespace

// The object is a child of the tab and is deleted with it. It keeps references to the application
// context, the dataset and the tab, so these must outlive it. Nothing is listed until
// ShowMainReminder is called.
ReminderArea::ReminderArea(AppContext& app, QWidget& reminderTab, QWidget& gaugeRow)
    : QObject(&reminderTab), app_(app), list_(app.db.dataset(reminders::qryReminder)),
      tab_(reminderTab) {
    buildTab(reminderTab);
    buildGauges(gaugeRow);
}

void ReminderArea::buildTab(QWidget& tab) {
    auto* column = new QVBoxLayout(&tab);
    Label82 = namedLabel<WrapLabel>(
        &tab, "Label82",
        QStringLiteral("Please note, that this list contains reminders only from "
                       "vehicle module! "));
    Label83 = namedLabel<WrapLabel>(
        &tab, "Label83", QStringLiteral("Complete list can be found in the reminder module!"));
    for (QLabel* l : {Label82, Label83})
        column->addWidget(l);
    auto* options = new QHBoxLayout;
    showallreminder =
        new QCheckBox(QStringLiteral("show active reminders for all active vehicles"), &tab);
    showallreminder->setObjectName(QStringLiteral("showallreminder"));
    options->addWidget(showallreminder, 1);
    alarm1 = new QToolButton(&tab);
    alarm1->setObjectName(QStringLiteral("alarm1"));
    alarm1->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
    alarm1->setToolTip(QStringLiteral("Due item"));
    // Hidden until showDueItems finds the alarm set in the session.
    alarm1->hide();
    options->addWidget(alarm1);
    column->addLayout(options);

    noreminder =
        namedLabel(&tab, "noreminder", QStringLiteral("There is no any reminder to show..."));
    noreminder->setStyleSheet(QStringLiteral("color: green"));
    noreminder1 =
        namedLabel(&tab, "noreminder1", QStringLiteral("There is no vehicle selected..."));
    noreminder1->setStyleSheet(QStringLiteral("color: red"));
    // Both hints start hidden; show() makes at most one of them visible.
    for (QLabel* l : {noreminder, noreminder1}) {
        l->hide();
        column->addWidget(l);
    }

    DBGrid45 = new GridView(&tab);
    DBGrid45->setObjectName(QStringLiteral("DBGrid45"));
    DBGrid45->verticalHeader()->hide();
    DBGrid45->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid45->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid45->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model reads the same dataset that show() closes and opens again, which is why show() has
    // to reset the model afterwards.
    model_ = new DatasetModel(list_, app_.formats, DBGrid45);
    model_->setColumns(app_.texts, {{"ID", "title_45_0"},
                                    {"VEHICLEID", "title_45_1"},
                                    {"NAME", "title_45_2"},
                                    {"STARTDATE", "title_45_3"},
                                    {"ENDDATE", "title_45_4"},
                                    {"STARTODO", "title_45_5"},
                                    {"ENDODO", "title_45_6"},
                                    {"MAXIMUM", "title_45_7"},
                                    {"DUE", "title_45_8"},
                                    {"STATUS", "title_45_9"}});
    model_->setNumberFormat(QStringLiteral("STARTODO"), QStringLiteral("0.####"));
    model_->setNumberFormat(QStringLiteral("ENDODO"), QStringLiteral("0.####"));
    // The settings are read at each call, so a changed limit or colour switch counts the next time
    // the model asks for a row's look. With colouring off the look stays empty.
    model_->setRowStyle([this](const Row& row, bool selected) -> DatasetModel::RowLook {
        if (!app_.ini.get(keys::ColouredGrid))
            return {};
        DatasetModel::RowLook look;
        if (selected)
            look.foreground = QColor(Qt::black);
        // A pair counts only when both of its ends are filled: a row with a start date but no end
        // date has no date pair. The same goes for the odometers.
        const reminderstatus::RowFacts facts{
            true, filled(row.value(u"STARTDATE")) && filled(row.value(u"ENDDATE")),
            filled(row.value(u"STARTODO")) && filled(row.value(u"ENDODO")),
            row.value(u"STATUS").toDouble(0)};
        const reminderstatus::Limits limits{app_.ini.get(keys::LimitYellow, app_.formats),
                                            app_.ini.get(keys::LimitRed, app_.formats),
                                            app_.ini.get(keys::LimitGrey, app_.formats)};
        // A row for which no colour is returned keeps the grid's normal background.
        if (const auto colour = reminderstatus::rowBackground(facts, limits))
            look.background = QColor::fromRgb(toRgb(*colour));
        return look;
    });
    DBGrid45->setModel(model_);
    column->addWidget(DBGrid45, 1);

    addlamp = new QMenu(DBGrid45);
    addlamp->setObjectName(QStringLiteral("addlamp"));
    // n is captured by value because the loop is long over when an item is triggered. Names start
    // at 5 and gauges at 1: n = 0 makes MenuItem5 for gauge 1, n = 4 makes MenuItem9 for gauge 5.
    for (int n = 0; n < 5; ++n) {
        QAction* item =
            addlamp->addAction(QStringLiteral("Add  reminder to gauge no. %1").arg(n + 1));
        item->setObjectName(QStringLiteral("MenuItem%1").arg(n + 5));
        connect(item, &QAction::triggered, this, [this, n] { menuItemClick(n + 1); });
        menuItems[n] = item;
    }
    DBGrid45->setContextMenuPolicy(Qt::CustomContextMenu);
    // The items are enabled or disabled before the menu opens. The position is relative to the
    // viewport, not to the whole grid with its header, hence the mapping through viewport().
    connect(DBGrid45, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        addlampPopup();
        addlamp->popup(DBGrid45->viewport()->mapToGlobal(at));
    });
    // Makes the clicked row the dataset's current record, which the gauge menu later reads. Rows
    // count from 0 and records from 1, so row 0 is record 1; the check keeps the number within the
    // records there are.
    connect(DBGrid45, &QTableView::clicked, this, [this](const QModelIndex& index) {
        Dataset& ds = list_;
        if (ds.isOpen() && index.row() < ds.recordCount())
            ds.setRecNo(index.row() + 1);
    });

    remindertable1 = new GridView(&tab);
    remindertable1->setObjectName(QStringLiteral("remindertable1"));
    // Today and the odometer are fetched at each call, so the icons can follow a new day or
    // another odometer without the list being filled again.
    duetable::setUp(*remindertable1, app_.formats, [this] {
        return duetable::IconInputs{app_.clock().today(), app_.session.working.odometer()};
    });
    column->addWidget(remindertable1, 1);

    connect(showallreminder, &QCheckBox::toggled, this, &ReminderArea::showallreminderChange);
}

void ReminderArea::buildGauges(QWidget& row) {
    auto* line = new QHBoxLayout(&row);
    line->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < 5; ++n) {
        auto* cell = new QVBoxLayout;
        // The temporary byte array lives until the end of the whole expression, long enough for
        // namedLabel to copy the name out of it.
        lamptexts[n] = namedLabel<WrapLabel>(
            &row, QStringLiteral("lamptext%1").arg(n + 1).toLatin1().constData(), QString());
        lamptexts[n]->setAlignment(Qt::AlignCenter);
        lamptexts[n]->setFixedWidth(110);
        lamps[n] = new GaugeRing(&row);
        lamps[n]->setObjectName(QStringLiteral("lamp%1").arg(n + 1));
        // The fixed size overrides the ring's own size hint of 90 by 90.
        lamps[n]->setFixedSize(80, 80);
        cell->addWidget(lamptexts[n], 0, Qt::AlignHCenter);
        cell->addWidget(lamps[n], 0, Qt::AlignHCenter);
        line->addLayout(cell);
    }
    // This may run only after the loop, since hideGauges uses all five rings and labels without a
    // null check.
    hideGauges();
    Image3 = namedLabel(&row, "Image3", QString());
    Image3->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    Image3->setToolTip(QStringLiteral(
        "At most five reminders per vehicle can be followed here, one reminder per gauge. "
        "Assign a reminder to a gauge with the right-click menu of the reminder list, or with "
        "the Gauge field of the vehicle's Reminders tab."));
    line->addWidget(Image3, 0, Qt::AlignTop);
    line->addStretch(1);
}

// The vehicle is stored before the guarded part, so a later toggle of the check box uses it even
// if this refresh fails. If show() throws, the due items are not copied and stay as they were.
void ReminderArea::ShowMainReminder(const QString& vehicle) {
    vehicle_ = vehicle;
    guarded(app_.report, "ShowMainReminder", [this] {
        show(vehicle_);
        copyDueItems(vehicle_);
    });
}

// The vehicle's due items; no vehicle, no rows (items of no vehicle, such as
// purchase orders, stay on the Reminder page).
void ReminderArea::copyDueItems(const QString& vehicle) {
    duetable::fill(*remindertable1, duelist::rowsOf(app_, vehicle));
}

// Takes the vehicle from the session rather than from vehicle_, and leaves the reminder list and
// the gauges alone. The alarm is set before the guarded copy, so a failure there does not hold it
// back.
void ReminderArea::showDueItems() {
    alarm1->setVisible(app_.session.due.alarm);
    guarded(app_.report, "ShowMainReminder",
            [this] { copyDueItems(app_.session.working.vehicle); });
}

// Without a vehicle it returns early with the gauges hidden. With one, the gauges are read even
// when the list is empty, because their query looks at neither ACTIVE nor the status limit: a
// reminder that is not listed can still have a gauge.
void ReminderArea::show(const QString& vehicle) {
    Dataset& list = list_;
    if (vehicle.isEmpty()) {
        DBGrid45->hide();
        setTabImage(false);
        noreminder->hide();
        noreminder1->show();
        hideGauges();
        return;
    }
    const bool all = showallreminder->isChecked();
    const double limit = app_.ini.getFloat(keys::ReminderStatusLimit, app_.formats);
    // Counted before the dataset is touched. With nothing to list, list_ keeps what it held and
    // only the grid is hidden, so the menu handlers compare the record's vehicle with vehicle_
    // before they act.
    const int count = reminders::mainListCount(app_.db.connection(), vehicle, all, limit);
    if (count < 1) {
        DBGrid45->hide();
        setTabImage(false);
        noreminder->show();
    } else {
        // The vehicle's reminders only, unless all are shown.
        list.close();
        // The vehicle is passed as a parameter, so a quote in its name cannot break the statement.
        if (all)
            list.setSql(kListSql);
        else
            list.setSql(kListSql + QStringLiteral(" and reminder.vehicleid=:vehicle"),
                        {{QStringLiteral(":vehicle"), Value(vehicle)}});
        list.open(app_.db.connection());
        // The SQL tests only the vehicle, so whether the reminder itself is active is left to the
        // filter. The lambdas hold their own copies of the vehicle and the limit because the
        // filter is used after this call has returned.
        if (all)
            list.setFilter([](const Row& r) { return r.value(u"ACTIVE").isTrue(); },
                           QStringLiteral("ACTIVE"));
        else
            list.setFilter(
                [vehicle, limit](const Row& r) {
                    // The limit itself is included: with a limit of 80, a status of 80 stays and
                    // 81 is left out.
                    return r.value(u"ACTIVE").isTrue() &&
                           r.value(u"VEHICLEID").toString() == vehicle &&
                           r.value(u"STATUS").toDouble(0) <= limit;
                },
                QStringLiteral("ACTIVE and VEHICLEID and STATUS"));
        // The rows were exchanged beneath the model, so it is reset before the grid is shown.
        model_->reset();
        DBGrid45->show();
        setTabImage(true);
        noreminder->hide();
    }
    noreminder1->hide();
    DBGrid45->fitColumnsToContents();

    // The gauges show the vehicle's reminders; a gauge without one is hidden.
    hideGauges();
    // Slot 0 holds gauge 1. An empty slot is skipped, and its ring and label stay hidden.
    const auto gauges = reminders::gauges(app_.db.connection(), vehicle);
    for (int n = 0; n < 5; ++n) {
        if (const auto& g = gauges[static_cast<std::size_t>(n)])
            showGauge(n, g->name, g->status);
    }
}

// Only the reminder list depends on the check box, so the due items are not copied again.
void ReminderArea::showallreminderChange() {
    guarded(app_.report, "showallreminderChange", [this] { show(vehicle_); });
}

// A gauge belongs to one vehicle. When the reminders of all vehicles are listed and the current
// record is another vehicle's, the items are disabled.
void ReminderArea::addlampPopup() {
    guarded(app_.report, "addlampPopup", [this] {
        const Dataset& list = list_;
        const bool own = list.isOpen() && !list.isEmpty() && !vehicle_.isEmpty() &&
                         list.value(u"VEHICLEID").toString() == vehicle_;
        for (QAction* item : menuItems)
            item->setEnabled(own);
    });
}

void ReminderArea::menuItemClick(int gauge) {
    // Gauge 1 gives "MenuItem5Click". The array is a named variable because guarded gets a pointer
    // into it.
    const QByteArray handler = "MenuItem" + QByteArray::number(gauge + 4) + "Click";
    guarded(app_.report, handler.constData(), [this, gauge] {
        if (!app_.rightGranted('S', "msg_26"))
            return;
        const Dataset& list = list_;
        // The same test as in addlampPopup, repeated because this is a public slot that can be
        // called without the menu having been opened.
        if (!list.isOpen() || list.isEmpty() || vehicle_.isEmpty() ||
            list.value(u"VEHICLEID").toString() != vehicle_)
            return;
        // Name and status are copied out before the write, so the gauge display does not depend on
        // what later happens to the current record.
        const QString name = list.value(u"NAME").toString();
        const int status = static_cast<int>(list.value(u"STATUS").toDouble(0));
        // assignGauge takes the gauge number and showGauge the array index: gauge 3 is index 2.
        reminders::assignGauge(app_.db.connection(), vehicle_, list.value(u"ID").toInt64(0), gauge);
        showGauge(gauge - 1, name, status);
        app_.db.RefreshAll();
    });
}

// index must be 0 to 4; it is not checked. The ring limits the status itself, so 130 is shown as
// 100.
void ReminderArea::showGauge(int index, const QString& name, int status) {
    lamptexts[index]->setText(name);
    lamps[index]->setValue(status);
    lamptexts[index]->show();
    lamps[index]->show();
}

// Texts and values stay in the hidden controls; showGauge overwrites them before showing a pair
// again.
void ReminderArea::hideGauges() {
    for (int n = 0; n < 5; ++n) {
        lamps[n]->hide();
        lamptexts[n]->hide();
    }
}

// Setting a tab's icon lays the whole page control out and draws it again,
// so an icon the tab shows already is left as it is.
void ReminderArea::setTabImage(bool on) {
    // The optional is empty at first and equals neither true nor false, so the first call goes
    // through even when it turns the icon off.
    if (tabImage_ == on)
        return;
    tabImage_ = on;
    // Climbs to the nearest tab widget and stops there, so tab widgets further out are not
    // touched.
    for (QWidget* w = tab_.parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int at = 0; at < tabs->count(); ++at) {
                QWidget* sheet = tabs->widget(at);
                // The sheet may be tab_ itself or a page that contains it. isAncestorOf is false
                // for the widget itself, so both tests are needed.
                if (sheet != &tab_ && !sheet->isAncestorOf(&tab_))
                    continue;
                tabs->setTabIcon(
                    at, on ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation)
                           : QIcon());
            }
            return;
        }
    }
}
