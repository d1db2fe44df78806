/*
 * Calculates and shows the reliability index of the session's vehicle. calculate() checks the
 * settings and the vehicle's facts, settles the fuel reference, has the events weighed, then fills
 * the table, the factor labels and the three charts and passes the total to the shell. Table cells
 * carry their raw date or number beside the text, and sorting goes from Cell back to the page's
 * compare method. The reference field is an input as well as an output: a calculated mean is
 * written there and read back from there.
 */
#include "analysis/reliabilitypage.h"

#include "analysis/certificateprint.h"
#include "analysis/reliabilitydata.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingscontrols.h"
#include "base/settingskeys.h"
#include "core/dateformat.h"
#include "core/numberformat.h"
#include "core/plausiblevalues.h"
#include "core/reliability.h"
#include "core/typedinput.h"
#include "ui/chartnumbers.h"
#include "ui/recordpage.h"
#include "ui/waitcursor.h"
#include "ui/widgets/named.h"
#include "ui/widgets/tabpages.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

// The values are the table's column numbers and the index into kTitles, so both lists must change
// together. colColumnCount has to stay last, as it gives the number of columns.
enum Column {
    colFixed,
    colDate,
    colAge,
    colMileage,
    colFuelAverage,
    colServiceCost,
    colBreakdownCase,
    colBreakdownCost,
    colBreakdownDuration,
    colValue,
    colRank,
    colIndex,
    colColumnCount
};

const char* const kTitles[colColumnCount] = {"",
                                             "Date",
                                             "Age",
                                             "Mileage",
                                             "Fuel Average",
                                             "Service Cost",
                                             "Breakdown Case",
                                             "Breakdown Cost",
                                             "Breakdown Duration",
                                             "Reliability Value",
                                             "ID",
                                             "Reliability Index"};

// The text of a cell follows the user's formats and would sort as text, with "10" before "9".
// These roles hold the raw date or number that the compare method uses instead.
constexpr int kDateRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;
const QColor kRed(0xFF, 0x00, 0x00);

// A cell of the table; every sort of the table orders its cells by the
// page's reliabilitytableCompareCells.
class Cell final : public QTableWidgetItem {
public:
    Cell(ReliabilityPage& page, const QString& text) : QTableWidgetItem(text), page_(page) {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    // Qt's sort calls this with two cells of the same column, so the page can tell from the first
    // one alone which rule applies.
    bool operator<(const QTableWidgetItem& other) const override {
        return page_.reliabilitytableCompareCells(*this, other) < 0;
    }

private:
    ReliabilityPage& page_;
};

// Gives -1, 0 or 1. A NaN on either side fails both tests and gives 0.
int threeWay(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

ReliabilityPage::ReliabilityPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("tab35"));
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Reference - average fuel consumption #1"), this));
    fuelreference = named(new QLineEdit(this), "fuelreference");
    fuelreference->setMaximumWidth(120);
    top->addWidget(fuelreference);
    calculatefuelaverage = named(
        new QCheckBox(QStringLiteral("calculate reference automatically from fuel database"), this),
        "calculatefuelaverage");
    top->addWidget(calculatefuelaverage);
    btnCalcReliabilityIndex =
        named(new QPushButton(QStringLiteral("Calculate"), this), "btnCalcReliabilityIndex");
    top->addWidget(btnCalcReliabilityIndex);
    top->addStretch();
    top->addWidget(named(new QPushButton(QStringLiteral("Main"), this), "btnHome35"));
    page->addLayout(top);

    auto* middle = new QHBoxLayout;
    errorlist = named(new QListWidget(this), "errorlist");
    errorlist->setMaximumHeight(70);
    middle->addWidget(errorlist, 2);
    auto* factors = new QGridLayout;
    // labels and names run in parallel by index. Entry i goes to grid row i / 2, its title to
    // column (i % 2) * 2 and its value one further: the age factor, i = 3, has its title in row 1,
    // column 2 and its value in column 3.
    const std::pair<const char*, QLabel**> labels[] = {{"Fuel factor:", &ffact},
                                                       {"Service factor:", &sfact},
                                                       {"Breakdown factor:", &bfact},
                                                       {"Age factor:", &afact}};
    const char* const names[] = {"ffact", "sfact", "bfact", "afact"};
    for (int i = 0; i < 4; ++i) {
        factors->addWidget(new QLabel(QString::fromLatin1(labels[i].first), this), i / 2,
                           (i % 2) * 2);
        *labels[i].second = named(new QLabel(this), names[i]);
        (*labels[i].second)->setMinimumWidth(80);
        factors->addWidget(*labels[i].second, i / 2, (i % 2) * 2 + 1);
    }
    middle->addLayout(factors, 1);
    page->addLayout(middle);

    auto* sheets = named(new TabPages(this), "pcReliability");
    reliabilitytable = named(new QTableWidget(0, colColumnCount, sheets), "reliabilitytable");
    for (int c = 0; c < colColumnCount; ++c)
        reliabilitytable->setHorizontalHeaderItem(
            c, new QTableWidgetItem(QString::fromLatin1(kTitles[c])));
    reliabilitytable->verticalHeader()->hide();
    reliabilitytable->setColumnWidth(colFixed, 12);
    // Hidden, but calculate() fills it like the others, and it keeps its place in the numbering of
    // Column.
    reliabilitytable->setColumnHidden(colRank, true);
    reliabilitytable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reliabilitytable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on a column title sorts by that column.
    reliabilitytable->horizontalHeader()->setSectionsClickable(true);
    // sortItems() without an order sorts ascending, so a second click does not reverse the rows.
    // The table's own automatic sorting stays off, which matters to calculate(): it fills cells by
    // row number, and rows must not move while it does.
    connect(reliabilitytable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { reliabilitytable->sortItems(column); });
    sheets->addTab(reliabilitytable, QStringLiteral("Table"));
    Chart3 = makeChart("Chart3", "line3", line3);
    sheets->addTab(Chart3, QStringLiteral("Chart"));
    Chart7 = makeChart("Chart7", "line4", line4);
    sheets->addTab(Chart7, QStringLiteral("Unplanned Service Costs"));
    Chart8 = makeChart("Chart8", "line5", line5);
    sheets->addTab(Chart8, QStringLiteral("Unplanned Expense Costs"));
    page->addWidget(sheets, 1);

    connect(btnCalcReliabilityIndex, &QPushButton::clicked, this,
            &ReliabilityPage::btnCalcReliabilityIndexClick);
    // The box mirrors the setting that bears its object name: a toggle writes it, showEvent() and
    // calculate() read it back. Reading back may toggle the box, but that only writes the value
    // just read.
    connect(calculatefuelaverage, &QCheckBox::toggled, this, [this](bool on) {
        if (SettingsControls* settings = shell_.settingsControls())
            settings->setChecked(calculatefuelaverage->objectName(), on);
    });
}

// Builds a chart with one line, a value axis on the left and a category axis at the bottom, the
// layout chartOf() relies on. The series is also handed out through `line`. The chart owns the
// series and the axes, and the view owns the chart.
QChartView* ReliabilityPage::makeChart(const char* name, const char* series, QLineSeries*& line) {
    auto* chart = new QChart;
    chart->legend()->hide();
    line = named(new QLineSeries, series);
    line->setColor(kRed);
    line->setPointsVisible(true);
    chart->addSeries(line);
    auto* left = new QValueAxis;
    auto* bottom = new QCategoryAxis;
    // Puts each label at the x of its point; by default it would stand in the middle of the
    // category's span.
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(bottom, Qt::AlignBottom);
    // Attaching works only once the series and the axes belong to the chart, so it comes after the
    // add calls.
    line->attachAxis(left);
    line->attachAxis(bottom);
    QFont title = chart->titleFont();
    title.setPointSize(16);
    chart->setTitleFont(title);
    auto* view = named(new QChartView(chart, this), name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Finds the parts by their place in the chart, so any view passed in must come from makeChart().
// With another kind of axis the casts would give null, and the callers use the results unchecked.
ReliabilityPage::Chart ReliabilityPage::chartOf(QChartView* view) const {
    QChart* chart = view->chart();
    return {view, qobject_cast<QLineSeries*>(chart->series().value(0)),
            qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0)),
            qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0))};
}

void ReliabilityPage::clearChart(QChartView* view) {
    const Chart c = chartOf(view);
    c.line->clear();
    // The list of labels is a copy, so removing from the axis while walking it does no harm. The
    // removal is needed because addPoint() skips a label it already finds, and an old one would
    // keep its old position.
    for (const QString& label : c.bottom->categoriesLabels())
        c.bottom->remove(label);
    view->chart()->setTitle(QString());
}

void ReliabilityPage::showTitle(QChartView* view, const QString& title) {
    view->chart()->setTitle(app_.texts.caption(title));
    showProgramNumbers(*view->chart(), app_.formats);
}

// The bottom axis shows the point's label; the ranges take in every point.
void ReliabilityPage::addPoint(QChartView* view, double x, double y, const QString& label) {
    const Chart c = chartOf(view);
    c.line->append(x, y);
    // A category axis takes a label once, so a second event of the same date gets its point but no
    // label of its own. The axis also wants each category to end above the one before, which the
    // callers meet by counting x up from 1.
    if (!c.bottom->categoriesLabels().contains(label))
        c.bottom->append(label, x);
    const QList<QPointF> points = c.line->points();
    // Both limits start at 0, so the zero line stays in view. Values 2 and 5 give a range from 0
    // to 5.5, -3 and 4 give -3 to 4.4, and nothing but zeros gives 0 to 1, which keeps the range
    // from being empty.
    double low = 0, high = 0;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    // Leaves half a step free on either side: points 1 to 4 give 0.5 to 4.5. The first and last
    // point are taken as the outermost, so points must be added in rising x.
    c.bottom->setRange(points.front().x() - 0.5, points.back().x() + 0.5);
    c.left->setRange(low, high > low ? high * 1.1 : low + 1);
}

// The vehicle and the setting can change while the page is hidden, so both are taken over each
// time it appears.
void ReliabilityPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followVehicle();
    if (SettingsControls* settings = shell_.settingsControls())
        calculatefuelaverage->setChecked(settings->checked(calculatefuelaverage->objectName()));
}

// A reference belongs to one vehicle and is cleared when another is chosen. For the same vehicle
// the field is left alone, so a typed value survives leaving the page and coming back.
void ReliabilityPage::followVehicle() {
    const QString vehicle = app_.session.working.vehicle;
    if (vehicle != vehicle_)
        fuelreference->clear();
    vehicle_ = vehicle;
}

void ReliabilityPage::addError(const char* textId) {
    auto* item = new QListWidgetItem(app_.texts.text(textId), errorlist);
    item->setForeground(kRed);
}

// Dates by the date they hold, empty ones last; the number columns by the
// number they show; a cell that holds none, and the first and the last
// column, compare equal.
int ReliabilityPage::reliabilitytableCompareCells(const QTableWidgetItem& first,
                                                  const QTableWidgetItem& second) {
    int result = 0;
    guarded(app_.report, "reliabilitytableCompareCells", [&] {
        const int c = first.column();
        if (c == colDate) {
            const QDate a = first.data(kDateRole).toDate();
            const QDate b = second.data(kDateRole).toDate();
            // With one valid date that cell goes first; with two invalid ones the result stays 0.
            if (a.isValid() != b.isValid())
                result = a.isValid() ? -1 : 1;
            else if (a.isValid())
                result = a < b ? -1 : (b < a ? 1 : 0);
            return;
        }
        if (c == colFixed || c == colIndex)
            return;
        const QVariant a = first.data(kNumberRole);
        const QVariant b = second.data(kNumberRole);
        if (a.isValid() && b.isValid())
            result = threeWay(a.toDouble(), b.toDouble());
    });
    return result;
}

void ReliabilityPage::btnCalcReliabilityIndexClick() {
    guarded(app_.report, "btnCalcReliabilityIndexClick", [this] { calculate(); });
}

// Reads the certificate afresh for the session's vehicle, so it needs no calculation beforehand.
void ReliabilityPage::mbtn76Click() {
    guarded(app_.report, "mbtn76Click",
            [this] { printCertificate(app_, app_.session.working.vehicle, this); });
}

// Runs from checks to output and returns at the first stage that cannot go on: index switched off,
// facts missing, or no fuel reference. Messages are cleared at the start, so the list speaks of
// the latest run only.
void ReliabilityPage::calculate() {
    WaitCursor wait;
    errorlist->clear();
    followVehicle();
    if (SettingsControls* settings = shell_.settingsControls())
        calculatefuelaverage->setChecked(settings->checked(calculatefuelaverage->objectName()));
    // With the index switched off the run ends here, before the reset below, so table, factors and
    // charts keep what they showed.
    if (!app_.ini.get(keys::ReliabilityEnabled)) {
        shell_.showReliabilityIndex(false, QString());
        addError("msg_154");
        return;
    }
    // The index text, the table and the factors are emptied before the facts are checked, so a run
    // that stops below does not leave an earlier vehicle's figures in them.
    shell_.showReliabilityIndex(true, QString());
    reliabilitytable->setRowCount(0);
    for (QLabel* l : {ffact, sfact, bfact, afact})
        l->setText(QStringLiteral("0"));

    Connection& db = app_.db.connection();
    const QString vehicle = app_.session.working.vehicle;
    const reliability::Vehicle facts = reliability::vehicleOf(db, vehicle);
    bool missing = false;
    // Notes a missing fact without returning, so the user sees them together: a vehicle with
    // neither year nor main fuel type gets msg_150 and msg_151 in one run.
    const auto require = [&](bool present, const char* textId) {
        if (!present) {
            addError(textId);
            missing = true;
        }
    };
    require(facts.year.has_value(), "msg_150");
    require(!vehicle.isEmpty(), "msg_152");
    require(!facts.fuelType1.isEmpty(), "msg_151");
    if (missing)
        return;

    const QString pattern = app_.ini.get(keys::DefaultDecimal);
    const auto shown = [&](double v) { return FormatFloat(pattern, v, app_.formats); };
    const std::vector<reliability::FillUp> fills =
        reliability::fillUps(db, vehicle, facts.fuelType1);
    // With the box ticked the mean replaces a typed reference; if there is no mean, the field
    // keeps its text. The index uses the value read back from the field, so a mean of 7.456 shown
    // with two decimals counts as 7.46.
    if (calculatefuelaverage->isChecked()) {
        std::vector<double> consumptions;
        for (const reliability::FillUp& f : fills)
            consumptions.push_back(f.consumption);
        if (const std::optional<double> mean = reliability::meanOf(consumptions))
            fuelreference->setText(shown(*mean));
    }
    if (fuelreference->text().trimmed().isEmpty()) {
        addError("msg_153");
        return;
    }

    // The year can be taken without a test, since the check for missing facts has already returned
    // when there is none.
    std::vector<reliability::Event> events = reliability::events(db, vehicle, fills, *facts.year);
    reliability::Inputs in;
    // A consumption to compare with: a number above 0, refused naming the
    // field otherwise.
    const QString reference = QStringLiteral("Reference - average fuel consumption #1");
    in.reference = typed::within(
        reference,
        typed::above(reference, typed::number(reference, fuelreference->text(), app_.formats), 0,
                     app_.formats),
        0, plausible::kHighestConsumption, app_.formats);
    // A session without an odometer leaves the input at its default; the text is not treated as 0.
    const QString odometer = app_.session.working.odometer().trimmed();
    if (!odometer.isEmpty())
        in.odometer = StrToFloat(odometer, app_.formats);
    // Must run before the table is filled: the value, rank and index of each event are read from
    // the list after this call.
    const reliability::Totals totals = reliability::calculate(events, in);

    clearChart(Chart3);
    reliabilitytable->setRowCount(int(events.size()));
    // The table takes ownership of the item. A number left out is not stored under the role, which
    // is how the compare method recognises a cell without one.
    const auto put = [this](int row, int column, const QString& text, QVariant number = {}) {
        auto* item = new Cell(*this, text);
        if (number.isValid())
            item->setData(kNumberRole, number);
        reliabilitytable->setItem(row, column, item);
    };
    const auto plain = [this](const std::optional<double>& v) {
        return v ? FloatToStr(*v, app_.formats) : QString();
    };
    // Makes the sort key from an optional of any number type; an empty optional gives an invalid
    // QVariant, so a missing cost does not sort as 0.
    const auto number = [](const auto& v) { return v ? QVariant(double(*v)) : QVariant(); };
    for (int r = 0; r < int(events.size()); ++r) {
        const reliability::Event& e = events[std::size_t(r)];
        const QString date = e.date.isValid() ? DateToStr(e.date, app_.formats) : QString();
        auto* dateCell = new Cell(*this, date);
        // An invalid date is stored as well and comes back invalid, which puts the cell after the
        // dated ones.
        dateCell->setData(kDateRole, e.date);
        reliabilitytable->setItem(r, colDate, dateCell);
        put(r, colFixed, QString());
        put(r, colAge, e.age ? FloatToStr(*e.age, app_.formats) : QString(), number(e.age));
        put(r, colMileage, plain(e.mileage), number(e.mileage));
        put(r, colFuelAverage, plain(e.fuelAverage), number(e.fuelAverage));
        put(r, colServiceCost, plain(e.serviceCost), number(e.serviceCost));
        put(r, colBreakdownCase, e.breakdown ? QStringLiteral("1") : QString(),
            e.breakdown ? QVariant(1.0) : QVariant());
        put(r, colBreakdownCost, plain(e.breakdownCost), number(e.breakdownCost));
        put(r, colBreakdownDuration, e.duration ? FloatToStr(*e.duration, app_.formats) : QString(),
            number(e.duration));
        put(r, colValue, shown(e.value), e.value);
        put(r, colRank, e.rank ? FloatToStr(*e.rank, app_.formats) : QString(), number(e.rank));
        put(r, colIndex, shown(e.index), e.index);
        // x is the event's place in the list, from 1, so the chart keeps the order of the events
        // when the user later sorts the table.
        addPoint(Chart3, r + 1, e.index, date);
    }
    ffact->setText(shown(totals.fuel));
    sfact->setText(shown(totals.service));
    bfact->setText(shown(totals.breakdown));
    afact->setText(shown(totals.age));
    shell_.showReliabilityIndex(true, shown(totals.total));
    if (!events.empty())
        showTitle(Chart3, QStringLiteral("Reliability Index"));

    const std::pair<QChartView*, reliability::Unplanned> unplanned[] = {
        {Chart7, reliability::Unplanned::Services}, {Chart8, reliability::Unplanned::Expenses}};
    for (const auto& [view, what] : unplanned) {
        // Cleared before the test for months, so a vehicle without unplanned costs gets an empty,
        // untitled chart and not the one drawn before.
        clearChart(view);
        const std::vector<reliability::MonthSum> months =
            reliability::unplannedByMonth(db, vehicle, what);
        if (months.empty())
            continue;
        showTitle(view, what == reliability::Unplanned::Services
                            ? QStringLiteral("Unplanned Service Costs")
                            : QStringLiteral("Unplanned Expense Costs"));
        // Months stand one step apart whatever time lies between them: 2024-01 and 2024-04 with
        // nothing in between get x 1 and 2.
        for (std::size_t i = 0; i < months.size(); ++i)
            addPoint(view, double(i + 1), months[i].sum, months[i].month);
    }
}
