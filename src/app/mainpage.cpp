#include "app/mainpage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "fuel/consumption.h"
#include "reminders/reminderarea.h"
#include "statistics/quickreport.h"
#include "ui/datasetmodel.h"
#include "ui/gridstyle.h"
#include "vehicles/odometerbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

MainPage::MainPage(AppContext& app, QWidget& page) : QObject(&page), app_(app) {
    auto* layout = qobject_cast<QVBoxLayout*>(page.layout());
    if (!layout)
        layout = new QVBoxLayout(&page);
    auto* row = new QHBoxLayout;
    DBGrid8 = new QTableView(&page);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    DBGrid8->verticalHeader()->hide();
    DBGrid8->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid8->setSelectionMode(QAbstractItemView::SingleSelection);
    model_ = new DatasetModel(app_.db.dataset(u"tblActiveVehicle"), app_.formats, DBGrid8);
    model_->setFields({QStringLiteral("ID"), QStringLiteral("PLATE"), QStringLiteral("IDNAME"),
                       QStringLiteral("YEAR"), QStringLiteral("MAKER"), QStringLiteral("MODEL")});
    model_->setGridTitles(app_.texts, 8);
    DBGrid8->setModel(model_);
    styleGrid(*DBGrid8, *model_, app_, [this] { return odometerBox->currentOdometer(); });
    row->addWidget(DBGrid8, 2);
    odometerBox = new OdometerBox(&page);
    row->addWidget(odometerBox, 1);
    // The right-hand page control: the reminder tab ts1 and the sub-pages of
    // the cost figures.
    rightPages = new QTabWidget(&page);
    rightPages->setObjectName(QStringLiteral("PageControl2"));
    auto* ts1 = new QWidget(rightPages);
    ts1->setObjectName(QStringLiteral("ts1"));
    rightPages->addTab(ts1, QStringLiteral("Reminder"));
    auto* quickReportTab = new QWidget(rightPages);
    quickReportTab->setObjectName(QStringLiteral("tsQuickReport"));
    rightPages->addTab(quickReportTab, QStringLiteral("Quick Report"));
    new QuickReport(app_, *quickReportTab);
    row->addWidget(rightPages, 3);
    layout->addLayout(row, 1);
    auto* gaugeRow = new QWidget(&page);
    gaugeRow->setObjectName(QStringLiteral("gaugerow"));
    layout->addWidget(gaugeRow);
    reminderArea = new ReminderArea(app_, *ts1, *gaugeRow);

    connect(model_, &DatasetModel::datasetChanged, this, [this] {
        showVehicles();
        emit currentVehicleChanged();
    });
    connect(DBGrid8, &QTableView::clicked, this, [this](const QModelIndex& index) {
        Dataset& vehicles = app_.db.dataset(u"tblActiveVehicle");
        if (vehicles.isOpen() && index.row() < vehicles.recordCount())
            vehicles.setRecNo(index.row() + 1);
        emit vehicleClicked();
    });
}

void MainPage::showVehicles() {
    const Dataset& vehicles = app_.db.dataset(u"tblActiveVehicle");
    if (vehicles.isOpen() && !vehicles.isEmpty())
        DBGrid8->selectRow(vehicles.recNo() - 1);
}

QString MainPage::activeVehicle() const {
    const Dataset& vehicles = app_.db.dataset(u"tblActiveVehicle");
    if (!vehicles.isOpen() || vehicles.isEmpty())
        return {};
    return vehicles.value(u"IDNAME").toString();
}

void MainPage::showFuelSummary(const FuelSummary& summary) {
    odoregister::BoxTexts shown = odometerBox->texts();
    const QString sourceWord = app_.texts.text("msg_121");
    const QString fuelWord = app_.texts.text("msg_60");
    shown.odometer = summary.odometer;
    shown.actualodosource = odometerSourceCaption(summary.odometerFromFuel, sourceWord, fuelWord);
    shown.firstodometer = summary.firstOdometer;
    shown.firstodosource =
        odometerSourceCaption(summary.firstOdometerFromFuel, sourceWord, fuelWord);
    shown.covereddistance = summary.coveredDistance;
    odometerBox->apply(shown);
}

void MainPage::ShowMainReminder() {
    reminderArea->ShowMainReminder(activeVehicle());
}

void MainPage::calcOdo(const QString& vehicle) {
    odometerBox->recalculate(app_, vehicle);
}
