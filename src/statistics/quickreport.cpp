/*
 * Draws one of three charts for the current vehicle: consumption per fill-up, costs by category as
 * a pie, or one category's cost over time. A click on Run reads the controls, sends the statements
 * through one query, turns the rows into points_ and lets showPoints fill the series and axes. The
 * table view sits on that same query, so it shows the rows of the statement that ran last. Another
 * report type or vehicle empties the chart at once, while new dates or categories wait for the
 * next Run.
 */
#include "statistics/quickreport.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "core/dateformat.h"
#include "ui/chartnumbers.h"
#include "ui/datasetmodel.h"
#include "ui/waitcursor.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/radiogroup.h"
#include "ui/widgets/tabpages.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

using namespace quickreport;

namespace {

// This array and the two below run parallel to the Category enum, and run() casts the index
// straight to Category. Index 3 is Tire in each of them, so a new category has to go in at the
// same place everywhere.
constexpr const char* kCaptions[kCategories] = {"Fuel",      "Maintenance", "Expense", "Tire",
                                                "Insurance", "Leasing",     "Payment"};
constexpr const char* kBoxes[kCategories] = {
    "cbMainReportFuel",      "cbMainReportMaintenance", "cbMainReportExpense", "cbMainReportTire",
    "cbMainReportInsurance", "cbMainReportLeasing",     "cbMainReportPayment"};
constexpr const char* kRadios[kCategories] = {
    "rbMainReportFuel",      "rbMainReportMaintenance", "rbMainReportExpense", "rbMainReportTire",
    "rbMainReportInsurance", "rbMainReportLeasing",     "rbMainReportPayment"};
// The index is the report type that run() and rgMainReportTypeClick test for; the texts serve both
// as choices and as chart titles.
constexpr const char* kTypes[3] = {"Fuel consumption", "Expense distribution", "Expense over time"};

// The first column of the statement's one row as a number; 0 when empty.
double sumOf(const Dataset& ds) {
    return ds.isEmpty() ? 0.0 : ds.row(0).value(0).toDouble(0);
}

// NULL becomes an empty text, which the point functions read as no value.
QString textOf(const Value& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QuickReport::QuickReport(AppContext& app, QWidget& tab, Dataset& vehicles)
    : QObject(&tab), app_(app),
      rows_(app.db.ownQuery(QStringLiteral("qryAdHocNoConn"), Tdbmodule::RefreshAllRule::Skip)),
      vehicles_(vehicles) {
    // Has to come first: the lines below use the widget pointers it sets.
    buildWidgets(tab);
    const QDate today = app_.clock().today();
    // Both ends count, so the default range spans 366 dates: on 2023-12-31 it starts at
    // 2022-12-31.
    MainReportFrom->showDate(today.addDays(-365));
    MainReportTo->showDate(today);
    connect(btnMainReportRun, &QPushButton::clicked, this, &QuickReport::btnMainReportRunClick);
    connect(rgMainReportType, &RadioGroup::edited, this, &QuickReport::rgMainReportTypeClick);
    connect(cbMainReportMarks, &QCheckBox::toggled, this, &QuickReport::cbMainReportMarksChange);
    // The report starts with type 0, which uses no categories; these states match what
    // rgMainReportTypeClick sets for that type.
    for (QCheckBox* box : categoryBoxes) {
        box->setChecked(true);
        box->setEnabled(false);
    }
    categoryRadios[0]->setChecked(true);
    for (QRadioButton* radio : categoryRadios)
        radio->setEnabled(false);
    rbmainReportDateMode->setEnabled(false);
    cbMainReportCumulated->setEnabled(false);
    // The box starts unticked, so this emits toggled and cbMainReportMarksChange turns on the
    // point labels of both lines.
    cbMainReportMarks->setChecked(true);
    watchVehicle();
}

// The Table tab's model follows the report's query: it goes first.
QuickReport::~QuickReport() {
    // The callback captures this, and the vehicle list is only held by reference, so the callback
    // must be taken off before the report is gone.
    vehicles_.unlisten(listener_);
    // Deleting the view also takes it out of its parent widget, which therefore does not delete it
    // a second time.
    delete DBGrid69;
}

void QuickReport::buildWidgets(QWidget& tab) {
    auto* row = new QHBoxLayout(&tab);
    auto* controls = new QVBoxLayout;

    rgMainReportType = named(new RadioGroup(&tab), "rgMainReportType");
    rgMainReportType->setTitle(QStringLiteral("Report Type"));
    rgMainReportType->setItems({QString::fromLatin1(kTypes[0]), QString::fromLatin1(kTypes[1]),
                                QString::fromLatin1(kTypes[2])});
    rgMainReportType->showIndex(0);
    controls->addWidget(rgMainReportType);

    auto* dates = new QGridLayout;
    MainReportFrom = named(new DateEdit(&tab), "MainReportFrom");
    MainReportFrom->setFormats(&app_.formats, &app_.texts);
    MainReportTo = named(new DateEdit(&tab), "MainReportTo");
    MainReportTo->setFormats(&app_.formats, &app_.texts);
    dates->addWidget(named(new QLabel(QStringLiteral("From"), &tab), "lbMainReportFrom"), 0, 0);
    dates->addWidget(MainReportFrom, 0, 1);
    // The end of the range: German reads it "Bis", not the "Nach" of a destination.
    dates->addWidget(named(new QLabel(QStringLiteral("To"), &tab), "lbMainReportTo"), 1, 0);
    dates->addWidget(MainReportTo, 1, 1);
    controls->addLayout(dates);

    auto* categories = new QGroupBox(&tab);
    auto* categoryGrid = new QGridLayout(categories);
    // Box and radio button of a category share grid row i. The radio buttons have the same parent,
    // which is what makes Qt treat them as exclusive.
    for (int i = 0; i < kCategories; ++i) {
        const QString caption = QString::fromLatin1(kCaptions[i]);
        categoryBoxes[std::size_t(i)] = named(new QCheckBox(caption, categories), kBoxes[i]);
        categoryRadios[std::size_t(i)] = named(new QRadioButton(caption, categories), kRadios[i]);
        categoryGrid->addWidget(categoryBoxes[std::size_t(i)], i, 0);
        categoryGrid->addWidget(categoryRadios[std::size_t(i)], i, 1);
    }
    controls->addWidget(categories);

    rbmainReportDateMode = named(new RadioGroup(&tab), "rbmainReportDateMode");
    rbmainReportDateMode->setTitle(QStringLiteral("Date Mode"));
    rbmainReportDateMode->setItems({QStringLiteral("Year"), QStringLiteral("Year + Month")});
    rbmainReportDateMode->showIndex(0);
    controls->addWidget(rbmainReportDateMode);
    cbMainReportCumulated =
        named(new QCheckBox(QStringLiteral("Cumulated"), &tab), "cbMainReportCumulated");
    cbMainReportMarks = named(new QCheckBox(QStringLiteral("Marks"), &tab), "cbMainReportMarks");
    auto* checks = new QHBoxLayout;
    checks->addWidget(cbMainReportCumulated);
    checks->addWidget(cbMainReportMarks);
    controls->addLayout(checks);
    btnMainReportRun = named(new QPushButton(QStringLiteral("Run"), &tab), "btnMainReportRun");
    controls->addWidget(btnMainReportRun);
    controls->addStretch();
    row->addLayout(controls);

    auto* pages = named(new TabPages(&tab), "pcMainReport");
    auto* chart = new QChart;
    chart->legend()->hide();
    ChartFuelConsumption = named(new QLineSeries, "ChartFuelConsumption");
    ChartExpenseDistribution = named(new QPieSeries, "ChartExpenseDistribution");
    ChartExpenseOverTime = named(new QLineSeries, "ChartExpenseOverTime");
    left_ = new QValueAxis;
    bottom_ = new QCategoryAxis;
    // Puts each label at its value instead of between two values, so a date stands right under its
    // point.
    bottom_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottom_->setLabelsAngle(-60);
    chart->addAxis(left_, Qt::AlignLeft);
    chart->addAxis(bottom_, Qt::AlignBottom);
    // Both lines share one pair of axes. A series has to be in the chart before an axis can be
    // attached, so addSeries comes first.
    for (QLineSeries* line : {ChartFuelConsumption, ChartExpenseOverTime}) {
        line->setPointsVisible(true);
        chart->addSeries(line);
        line->attachAxis(left_);
        line->attachAxis(bottom_);
        line->setVisible(false);
    }
    // The pie is attached to no axis; rgMainReportTypeClick hides both axes for it.
    chart->addSeries(ChartExpenseDistribution);
    ChartExpenseDistribution->setVisible(false);
    Chart4 = named(new QChartView(chart, pages), "Chart4");
    Chart4->setRenderHint(QPainter::Antialiasing);
    pages->addTab(Chart4, QStringLiteral("Chart"));
    DBGrid69 = named(new GridView(pages), "DBGrid69");
    DBGrid69->verticalHeader()->hide();
    // The model reads the one Dataset that runStatement reopens, so the table needs no new model
    // for each run.
    DBGrid69->setModel(new DatasetModel(*rows_, app_.formats, DBGrid69));
    pages->addTab(DBGrid69, QStringLiteral("Table"));
    row->addWidget(pages, 1);
}

// The Main page's vehicle is the current row of its vehicle list; when
// another one becomes current the chart is emptied.
void QuickReport::watchVehicle() {
    // Remembered before listening starts, so that a first notice about the same vehicle does not
    // empty the chart.
    shownVehicle_ = vehicle();
    listener_ = vehicles_.listen([this](Dataset::Change change) {
        if (change == Dataset::Change::Stale)
            return;
        const QString now = vehicle();
        // A change that leaves the same IDNAME current keeps the chart.
        if (now == shownVehicle_)
            return;
        shownVehicle_ = now;
        clearChart();
    });
}

QString QuickReport::vehicle() const {
    const Dataset& vehicles = vehicles_;
    // An empty text stands for no current vehicle, so going from a vehicle to an empty list also
    // counts as a change in watchVehicle.
    if (!vehicles.isOpen() || vehicles.isEmpty())
        return {};
    return vehicles.value(u"IDNAME").toString();
}

Range QuickReport::range() const {
    const QDate today = app_.clock().today();
    // A field that yields no date counts as today, so both ends are set whatever was typed.
    return {MainReportFrom->typedDate(today).value_or(today),
            MainReportTo->typedDate(today).value_or(today)};
}

// Draws the active series again without points. The title and the rows in the table stay, since
// neither the chart title nor the query is touched.
void QuickReport::clearChart() {
    points_.clear();
    showPoints(active_);
}

// Enables what the chosen type uses: the boxes for 1; the radio buttons, date mode and cumulation
// for 2. The categories go back to their defaults, so a selection made for an earlier pie is lost.
// The new kind of series appears only once a run finds points.
void QuickReport::rgMainReportTypeClick() {
    const int type = rgMainReportType->itemIndex();
    clearChart();
    for (QCheckBox* box : categoryBoxes) {
        box->setChecked(true);
        box->setEnabled(type == 1);
    }
    categoryRadios[0]->setChecked(true);
    for (QRadioButton* radio : categoryRadios)
        radio->setEnabled(type == 2);
    MainReportFrom->setEnabled(true);
    MainReportTo->setEnabled(true);
    left_->setVisible(type != 1);
    bottom_->setVisible(type != 1);
    rbmainReportDateMode->setEnabled(type == 2);
    cbMainReportCumulated->setEnabled(type == 2);
}

void QuickReport::cbMainReportMarksChange() {
    const bool on = cbMainReportMarks->isChecked();
    ChartFuelConsumption->setPointLabelsVisible(on);
    ChartExpenseOverTime->setPointLabelsVisible(on);
    // Each slice has its own label flag, so this reaches only the slices there are now; showPoints
    // sets the flag for later ones.
    for (QPieSlice* slice : ChartExpenseDistribution->slices())
        slice->setLabelVisible(on);
}

void QuickReport::btnMainReportRunClick() {
    guarded(app_.report, "btnMainReportRunClick", [this] {
        WaitCursor wait;
        run();
    });
}

// Returns the shared query, not a copy. The next call replaces its rows, so a caller must take out
// what it needs before running another statement.
Dataset& QuickReport::runStatement(const Query& statement) {
    Dataset& ds = *rows_;
    ds.close();
    ds.setSql(statement.sql, statement.params);
    ds.open(app_.db.connection());
    return ds;
}

void QuickReport::run() {
    points_.clear();
    // A negative index, meaning no choice, is taken as type 0 and keeps the access to kTypes in
    // bounds.
    const int type = std::max(rgMainReportType->itemIndex(), 0);
    QChart* chart = Chart4->chart();
    QFont title = chart->titleFont();
    title.setPointSize(16);
    chart->setTitleFont(title);
    chart->setTitle(app_.texts.caption(QString::fromLatin1(kTypes[type])));
    showProgramNumbers(*chart, app_.formats);
    const QString car = vehicle();
    const Range r = range();

    if (type == 0) {
        const Dataset& ds = runStatement(consumptionStatement(car, r));
        std::vector<ConsumptionRow> rows;
        for (int i = 0; i < ds.recordCount(); ++i)
            rows.push_back({textOf(ds.row(i).value(0)), textOf(ds.row(i).value(1))});
        points_ = consumptionPoints(rows);
        // With no points the series shown before stays the active one, only empty; the other two
        // types do the same.
        showPoints(points_.empty() ? active_ : Active::Consumption);
        return;
    }
    if (type == 1) {
        // An unticked category stays without a value, while a ticked one without costs gets 0.
        // distributionPoints drops the first and keeps the second.
        std::array<std::optional<double>, kCategories> sums{};
        std::array<QString, kCategories> captions;
        for (int i = 0; i < kCategories; ++i) {
            captions[std::size_t(i)] = categoryBoxes[std::size_t(i)]->text();
            if (!categoryBoxes[std::size_t(i)]->isChecked())
                continue;
            double sum = 0;
            // Tire has three statements whose sums are added: 200, 50 and 30 give 280. sumOf reads
            // each value before the next statement replaces the rows.
            for (const Query& st : sumStatements(Category(i), car, r))
                sum += sumOf(runStatement(st));
            sums[std::size_t(i)] = sum;
        }
        points_ = distributionPoints(sums, captions);
        showPoints(points_.empty() ? active_ : Active::Distribution);
        return;
    }
    // Stays at Fuel if no radio button is checked.
    int chosen = 0;
    for (int i = 0; i < kCategories; ++i) {
        if (categoryRadios[std::size_t(i)]->isChecked())
            chosen = i;
    }
    // Index 1 is "Year + Month"; any other index groups by year.
    const bool months = rbmainReportDateMode->itemIndex() == 1;
    const Dataset& ds = runStatement(periodStatement(Category(chosen), months, car, r));
    std::vector<PeriodRow> rows;
    for (int i = 0; i < ds.recordCount(); ++i)
        rows.push_back({textOf(ds.row(i).value(0)), textOf(ds.row(i).value(1))});
    points_ =
        periodPoints(rows, Category(chosen) == Category::Tire, cbMainReportCumulated->isChecked());
    showPoints(points_.empty() ? active_ : Active::OverTime);
}

// The active series shows the points, the others none; the bottom axis
// takes its labels from the points.
void QuickReport::showPoints(Active active) {
    active_ = active;
    ChartFuelConsumption->clear();
    ChartExpenseOverTime->clear();
    ChartExpenseDistribution->clear();
    // categoriesLabels returns a list of its own, so removing labels from the axis does not
    // disturb the loop.
    for (const QString& label : bottom_->categoriesLabels())
        bottom_->remove(label);
    ChartFuelConsumption->setVisible(active == Active::Consumption);
    ChartExpenseOverTime->setVisible(active == Active::OverTime);
    ChartExpenseDistribution->setVisible(active == Active::Distribution);
    const bool marks = cbMainReportMarks->isChecked();
    if (active == Active::Distribution) {
        for (const Point& p : points_) {
            QPieSlice* slice = ChartExpenseDistribution->append(p.label, p.y);
            slice->setLabelVisible(marks);
        }
        return;
    }
    // Active::None has no line, and the return below then leaves the axes without labels and their
    // ranges as they were.
    QLineSeries* line = active == Active::Consumption ? ChartFuelConsumption
                        : active == Active::OverTime  ? ChartExpenseOverTime
                                                      : nullptr;
    if (!line || points_.empty())
        return;
    // Starting at 0 keeps the zero line within the left axis, whether the values are all positive
    // or all negative.
    double low = 0, high = 0;
    QStringList used;
    for (const Point& p : points_) {
        line->append(p.x, p.y);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
        // A category label is unique on the axis; a repeated date keeps its
        // first place.
        if (!used.contains(p.label)) {
            // QCategoryAxis takes the second argument as the category's upper end, so x has to
            // rise from label to label. It does, because the points carry ascending row numbers.
            bottom_->append(storedDateShown(p.label, app_.formats), p.x);
            used << p.label;
        }
    }
    line->setPointLabelsVisible(marks);
    // @yPoint is the Qt Charts placeholder for the point's y value.
    line->setPointLabelsFormat(QStringLiteral("@yPoint"));
    // Half a step on both sides gives a single point at x = 1 the range 0.5 to 1.5 instead of one
    // without width.
    bottom_->setRange(points_.front().x - 0.5, points_.back().x + 0.5);
    // Leaves a tenth of the highest value free on top: values 6 and 8 give 0 to 8.8. If every
    // value is 0, the axis runs from 0 to 1, so its range is never empty.
    left_->setRange(low, high > low ? high * 1.1 : low + 1);
}
