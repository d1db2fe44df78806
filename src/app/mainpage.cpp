/*
 * Builds the Main page and keeps three things in step: the vehicle list, the chosen site and the
 * session's working site. Rows come from the shared dataset vehicles_ through model_; a click
 * moves the dataset's record, and a dataset change reselects the row and announces the current
 * vehicle. The summary methods read that record when called, so they must be called again after it
 * changes. Site changes made in code block the combo box's signals and call keepSite() themselves,
 * while a pick by the user also emits siteSelected(). Filtering the vehicles is a separate call.
 */
#include "app/mainpage.h"

#include "app/mainpagegrids.h"
#include "base/appcontext.h"
#include "base/fullstat.h"
#include "base/settingskeys.h"
#include "core/numberformat.h"
#include "core/reliability.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "maker/newspanel.h"
#include "reminders/reminderarea.h"
#include "statistics/coststatpages.h"
#include "statistics/quickreport.h"
#include "ui/datasetmodel.h"
#include "ui/gridstyle.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/tabpages.h"
#include "ui/widgets/wraplabel.h"
#include "vehicles/odometerbox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kNoSiteMessage = QStringLiteral("...");

QLabel* caption(const QString& text, QWidget* parent) {
    return new WrapLabel(text, parent);
}

} // namespace

// The object is a child of `page` and is destroyed with it. `vehicles_` is bound once to the
// dataset held by the application's database, so filters and record moves made here act on that
// shared dataset, not on a copy.
MainPage::MainPage(AppContext& app, SettingsControls& controls, QWidget& page)
    : QObject(&page), app_(app), vehicles_(app.db.dataset(moduledata::tblActiveVehicle)) {
    // A vertical layout already on the page is reused, since a Qt widget can hold only one layout.
    auto* layout = qobject_cast<QVBoxLayout*>(page.layout());
    if (!layout)
        layout = new QVBoxLayout(&page);
    auto* row = new QHBoxLayout;

    // The left half: sites, the two update buttons, the vehicles and the box.
    auto* left = new QWidget(&page);
    left->setObjectName(QStringLiteral("pnlMainLeft"));
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(caption(QStringLiteral("Sites - select a site to filter vehicles, "
                                                 "partners, people, partlists, part stocks and "
                                                 "purchase orders."),
                                  left));
    auto* siteRow = new QHBoxLayout;
    dbsiteslist = new QComboBox(left);
    dbsiteslist->setObjectName(QStringLiteral("dbsiteslist"));
    dbsiteslist->setMinimumWidth(160);
    btnResetSiteFilter = new QPushButton(QStringLiteral("Reset"), left);
    btnResetSiteFilter->setObjectName(QStringLiteral("btnResetSiteFilter"));
    siteRow->addWidget(dbsiteslist, 1);
    siteRow->addWidget(btnResetSiteFilter);
    leftColumn->addLayout(siteRow);
    lbsitemessage = new WrapLabel(kNoSiteMessage, left);
    lbsitemessage->setObjectName(QStringLiteral("lbsitemessage"));
    leftColumn->addWidget(lbsitemessage);

    auto* buttonRow = new QHBoxLayout;
    btnUpdateReminder = new QPushButton(QStringLiteral("Update reminder"), left);
    btnUpdateReminder->setObjectName(QStringLiteral("btnUpdateReminder"));
    btnUpdateReliability = new QPushButton(QStringLiteral("Update reliability"), left);
    btnUpdateReliability->setObjectName(QStringLiteral("btnUpdateReliability"));
    // Enabled by the first vehicle pick.
    btnUpdateReminder->setEnabled(false);
    btnUpdateReliability->setEnabled(false);
    buttonRow->addWidget(btnUpdateReminder);
    buttonRow->addWidget(btnUpdateReliability);
    buttonRow->addStretch(1);
    lblri = new QLabel(QStringLiteral("Reliability Index:"), left);
    lblri->setObjectName(QStringLiteral("lblri"));
    sumfact = new QLabel(left);
    sumfact->setObjectName(QStringLiteral("sumfact"));
    buttonRow->addWidget(lblri);
    buttonRow->addWidget(sumfact);
    leftColumn->addLayout(buttonRow);
    onlinedbbtn = new QPushButton(QStringLiteral("Online Vehicle Fuel Database"), left);
    onlinedbbtn->setObjectName(QStringLiteral("onlinedbbtn"));
    onlinedbbtn->setEnabled(false); // needs a picked vehicle
    btnAddVehicle = new QPushButton(QStringLiteral("Add vehicle"), left);
    btnAddVehicle->setObjectName(QStringLiteral("btnAddVehicle"));
    auto* onlineRow = new QHBoxLayout;
    onlineRow->addWidget(onlinedbbtn);
    onlineRow->addWidget(btnAddVehicle);
    onlineRow->addStretch(1);
    leftColumn->addLayout(onlineRow);

    leftColumn->addWidget(caption(
        QStringLiteral("Vehicles - select a vehicle to manage all information belong to that."),
        left));
    DBGrid8 = new GridView(left);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    DBGrid8->verticalHeader()->hide();
    DBGrid8->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid8->setSelectionMode(QAbstractItemView::SingleSelection);
    model_ = new DatasetModel(vehicles_, app_.formats, DBGrid8);
    // The field order sets the column order; the titles below are matched by field name and must
    // name the same fields.
    model_->setFields({QStringLiteral("ID"), QStringLiteral("PLATE"), QStringLiteral("IDNAME"),
                       QStringLiteral("YEAR"), QStringLiteral("MAKER"), QStringLiteral("MODEL")});
    model_->setColumnTitles(app_.texts, {{"ID", "title_8_0"},
                                         {"PLATE", "title_8_1"},
                                         {"IDNAME", "title_8_2"},
                                         {"YEAR", "title_8_3"},
                                         {"MAKER", "title_8_4"},
                                         {"MODEL", "title_8_5"}});
    DBGrid8->setModel(model_);
    // The odometer is handed over as a function, not a number, so it can be read afresh from the
    // working vehicle whenever the grid needs it.
    styleGrid(
        *DBGrid8, *model_, app_, [this] { return app_.session.working.odometer(); },
        &kVehicleListColours);
    leftColumn->addWidget(DBGrid8, 1);
    odometerBox = new OdometerBox(left);
    odometerBox->follow(app_.session.working);
    leftColumn->addWidget(odometerBox);
    // The five reminder gauges at the bottom left.
    auto* gaugeRow = new QWidget(left);
    gaugeRow->setObjectName(QStringLiteral("gaugerow"));
    leftColumn->addWidget(gaugeRow);
    // Stretch 5 here and 6 for the right half: of 1100 free pixels the left gets about 500 and the
    // right about 600, unless minimum sizes intervene.
    row->addWidget(left, 5);

    // The right-hand page control: the reminder tab ts1, the quick report
    // and the sub-pages of the cost figures.
    rightPages = new TabPages(&page);
    rightPages->setObjectName(QStringLiteral("mainrightpages"));
    auto* ts1 = new QWidget(rightPages);
    ts1->setObjectName(QStringLiteral("ts1"));
    rightPages->addTab(ts1, QStringLiteral("Reminder"));
    // The maker's news posts beside the reminders.
    rightPages->addTab(new NewsPanel(app_, rightPages), QStringLiteral("Messages"));
    // The quick report's controls are taller than the page on a small
    // screen: its sheet scrolls instead of stretching the window.
    auto* quickReportScroll = new QScrollArea(rightPages);
    quickReportScroll->setWidgetResizable(true);
    quickReportScroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() hands it to the scroll area, which then owns
    // it.
    auto* quickReportTab = new QWidget;
    quickReportTab->setObjectName(QStringLiteral("tsQuickReport"));
    quickReportScroll->setWidget(quickReportTab);
    rightPages->addTab(quickReportScroll, QStringLiteral("Quick Report"));
    new QuickReport(app_, *quickReportTab, vehicles_);
    attachCostSwitchRules(controls);
    costPages = new CostStatPages(app_, controls, *rightPages);
    row->addWidget(rightPages, 6);
    layout->addLayout(row, 1);
    reminderArea = new ReminderArea(app_, *ts1, *gaugeRow);

    // The row is selected before the signal goes out, so listeners find the grid already on the
    // current record.
    connect(model_, &DatasetModel::datasetChanged, this, [this] {
        showVehicles();
        emit currentVehicleChanged();
    });
    // Moves the dataset to the clicked row first, so that handlers of vehicleClicked() read the
    // new vehicle. Rows count from 0 and records from 1: row 2 is record 3. If the dataset is
    // closed or the row is past its end the record stays put, but the signal is still emitted.
    connect(DBGrid8, &QTableView::clicked, this, [this](const QModelIndex& index) {
        Dataset& vehicles = vehicles_;
        if (vehicles.isOpen() && index.row() < vehicles.recordCount())
            vehicles.setRecNo(index.row() + 1);
        emit vehicleClicked();
    });
    // The chosen site is the working vehicle's site, however it was chosen.
    connect(dbsiteslist, &QComboBox::currentIndexChanged, this, &MainPage::keepSite);
    // Qt sends activated() only for a choice by the user, even when the same site is picked again,
    // so choices made in code do not reach siteSelected().
    connect(dbsiteslist, &QComboBox::activated, this, [this] { emit siteSelected(); });
    // A vehicle's reliability index is not the next one's.
    connect(this, &MainPage::currentVehicleChanged, sumfact, &QLabel::clear);
}

// Selects the grid row of the dataset's current record: record 1 is row 0. With a closed or empty
// dataset the selection is left alone.
void MainPage::showVehicles() {
    const Dataset& vehicles = vehicles_;
    if (vehicles.isOpen() && !vehicles.isEmpty())
        DBGrid8->selectRow(vehicles.recNo() - 1);
}

QString MainPage::activeVehicle() const {
    return activeVehicleValue(u"IDNAME");
}

// The check comes first because a closed or empty dataset has no current row to read; callers get
// an empty text and need no check of their own.
QString MainPage::activeVehicleValue(QStringView column) const {
    const Dataset& vehicles = vehicles_;
    if (!vehicles.isOpen() || vehicles.isEmpty())
        return {};
    return vehicles.value(column).toString();
}

void MainPage::ShowMainReminder() {
    reminderArea->ShowMainReminder(activeVehicle());
}

// The distance comes from the session's working vehicle and the name from the dataset's current
// row, so both must already stand for the same vehicle when this is called.
void MainPage::MakeFullStat() {
    costPages->MakeFullStat(activeVehicle(), app_.session.working.coveredDistance());
}

// The text is set as given, also when hidden or not a number; only the colour depends on parsing
// it with the program's number formats. A limit in the settings that does not parse falls back to
// -5 for yellow and -10 for red.
void MainPage::showReliability(bool shown, const QString& total) {
    lblri->setVisible(shown);
    sumfact->setVisible(shown);
    sumfact->setText(total);
    QColor colour(Qt::black);
    double v = 0;
    if (TryStrToFloat(total, v, app_.formats)) {
        const double yellow = StrToFloatDef(app_.ini.get(keys::RIYellowLimit), -5, app_.formats);
        const double red = StrToFloatDef(app_.ini.get(keys::RIRedLimit), -10, app_.formats);
        // Indexed by the number of the level that levelOf() returns, so the order here must match
        // that enumeration. The values carry no alpha; fromRgb() ignores it and yields an opaque
        // colour, the first one becoming "#008000" in the style sheet.
        constexpr QRgb kColours[] = {0x008000, 0xDBAC40, 0xFF0000}; // good, warning, bad
        colour = QColor::fromRgb(kColours[int(reliability::levelOf(v, yellow, red))]);
    }
    sumfact->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

QString MainPage::currentSite() const {
    return dbsiteslist->currentIndex() < 0 ? QString() : dbsiteslist->currentText();
}

void MainPage::keepSite() {
    app_.session.working.site = currentSite();
}

// Opens the site query on first use and refreshes it afterwards, then rebuilds the list around the
// remembered choice. No siteSelected() is emitted, so a caller whose site has vanished must renew
// the vehicle filter itself.
void MainPage::reloadSites() {
    const QString chosen = currentSite();
    Dataset& sites = app_.db.dataset(moduledata::qryMainSite);
    if (!sites.isOpen())
        sites.open(app_.db.connection());
    else
        sites.refresh();
    QStringList names;
    for (int i = 0; i < sites.recordCount(); ++i)
        names << sites.row(i).value(u"NAME").toString();
    // Sorted by the user's locale, so accented names fall where the language expects them and not
    // after "z".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    // Without the blocker, clear() and addItems() would change the index on the way and keepSite()
    // would write passing values into the session.
    const QSignalBlocker quiet(dbsiteslist);
    dbsiteslist->clear();
    dbsiteslist->addItems(names);
    // Filling an empty combo box makes Qt choose its first item, so "none" has to be set
    // explicitly. A site no longer listed gives -1 from indexOf() and ends as no choice too.
    dbsiteslist->setCurrentIndex(chosen.isEmpty() ? -1 : names.indexOf(chosen));
    keepSite();
}

// The whole name must match, including case: "north" does not choose "North". When nothing
// matches, both the list and the session keep their site. On success the vehicles are not filtered
// here; that remains the caller's step.
bool MainPage::chooseSite(const QString& name) {
    const int at = dbsiteslist->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at < 0)
        return false;
    const QSignalBlocker quiet(dbsiteslist);
    dbsiteslist->setCurrentIndex(at);
    keepSite();
    return true;
}

// An index past the end chooses none: with 3 sites, 2 is the last and 3 becomes -1.
void MainPage::chooseSiteIndex(int index) {
    const QSignalBlocker quiet(dbsiteslist);
    dbsiteslist->setCurrentIndex(index < dbsiteslist->count() ? index : -1);
    keepSite();
}

// Only the dataset's filter and the message change; the list's choice and the session's site are
// not touched, so the caller must pass a site that agrees with them.
void MainPage::filterVehiclesBySite(const QString& site) {
    Dataset& vehicles = vehicles_;
    // One filter in place of the other: the list is shown once.
    if (site.isEmpty()) {
        vehicles.clearFilter();
    } else {
        vehicles.setFilter(
            [site](const Row& row) {
                const QString own = row.value(u"SITE").toString();
                // For the site "North", vehicles of "North" and those with a blank site stay, and
                // those of "South" drop out.
                return own == site || own.isEmpty();
            },
            QStringLiteral("ACTIVE and (SITE=%1 or SITE='')").arg(site));
    }
    lbsitemessage->setText(site.isEmpty() ? kNoSiteMessage : app_.texts.text("msg_234"));
}

void MainPage::resetSiteFilters() {
    vehicles_.clearFilter();
    {
        const QSignalBlocker quiet(dbsiteslist);
        // The choice is dropped before reloadSites(), which would otherwise remember the old site
        // and choose it again.
        dbsiteslist->setCurrentIndex(-1);
    }
    // Done before the reload queries the database, so the session has no site even if that query
    // fails.
    keepSite();
    reloadSites();
    lbsitemessage->setText(kNoSiteMessage);
}
