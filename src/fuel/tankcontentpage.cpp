/*
 * Draws the estimated content of the working vehicle's tank as a pie. A click on Run reads the
 * tank data, lets tankcontent::walk turn the capacity and fill-ups into shares, and replaces the
 * slices with them. Without a usable capacity the pie is emptied and a notice appears instead; the
 * next successful run hides it again.
 */
#include "fuel/tankcontentpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/numberformat.h"
#include "core/tankcontent.h"
#include "fuel/fuelanalysis.h"
#include "ui/recordpage.h"
#include "ui/waitcursor.h"
#include "ui/widgets/named.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QVBoxLayout>

TankContentPage::TankContentPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("tab46"));
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QPushButton* runButton = namedButton(this, "btnRunFuelContent", "Run");
    bar->addWidget(runButton);
    notankdata =
        named(new QLabel(QStringLiteral("Tank data is not available"), this), "notankdata");
    QFont bold = notankdata->font();
    bold.setBold(true);
    notankdata->setFont(bold);
    notankdata->hide();
    bar->addWidget(notankdata);
    bar->addStretch();
    bar->addWidget(namedButton(this, "btnHome48", "Main"));
    page->addLayout(bar);

    auto* chart = new QChart;
    Chart5PieSeries1 = named(new QPieSeries, "Chart5PieSeries1");
    // The chart takes ownership of the series, and the view takes that of the chart; the member
    // only points to it.
    chart->addSeries(Chart5PieSeries1);
    chart->legend()->setAlignment(Qt::AlignRight);
    Chart5 = named(new QChartView(chart, this), "Chart5");
    Chart5->setRenderHint(QPainter::Antialiasing);
    Chart5->setMinimumHeight(300);
    page->addWidget(Chart5, 1);

    connect(runButton, &QPushButton::clicked, this, &TankContentPage::btnRunFuelContentClick);
}

void TankContentPage::btnRunFuelContentClick() {
    guarded(app_.report, "btnRunFuelContentClick", [this] { run(); });
}

// The pie keeps its slices until the fill-ups are read: a quantity that is
// no number ends the run before anything is drawn.
void TankContentPage::run() {
    WaitCursor wait;
    const TankData tank = readTankData(app_.db.connection(), app_.session.working.vehicle);
    // Written as a negated comparison so that NaN is refused as well as zero and negative
    // capacities.
    if (!tank.capacity || !(*tank.capacity > 0)) {
        Chart5PieSeries1->clear();
        notankdata->show();
        return;
    }
    notankdata->hide();
    const std::vector<tankcontent::Share> shares = tankcontent::walk(*tank.capacity, tank.fills);
    Chart5PieSeries1->clear();
    for (const tankcontent::Share& share : shares) {
        // Rounds by way of text, so that slice and label carry the same number: 33.333 becomes
        // 33.33 in both.
        const double value = StrToFloat(
            FormatFloat(QStringLiteral("0.00"), share.percent, app_.formats), app_.formats);
        QPieSlice* slice = Chart5PieSeries1->append(
            share.product + QLatin1Char(' ') + FloatToStr(value, app_.formats), value);
        slice->setLabelVisible(true);
    }
}
