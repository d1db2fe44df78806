#include "reports/reportchart.h"

#include "core/chartthinning.h"
#include "core/dateformat.h"
#include "ui/chartnumbers.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QPieSeries>
#include <QSet>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// How far apart the labels of a thinned line's axis stand, in pixels.
constexpr int kLabelSpacing = 80;

std::vector<double> valuesOf(const std::vector<storedreports::ChartPoint>& points) {
    std::vector<double> values;
    values.reserve(points.size());
    for (const auto& p : points)
        values.push_back(p.y);
    return values;
}

// A slice thinner than a pixel of the rim of a pie as wide as the plot's
// smaller side cannot be told apart from its neighbours.
double thinnestSlice(QSize plot) {
    const int side = std::min(plot.width(), plot.height());
    return side > 0 ? 1.0 / (std::numbers::pi * side) : 0.0;
}

void drawPie(QChart& chart, const std::vector<storedreports::ChartPoint>& points,
             const QString& seriesTitle, QSize plot) {
    auto* pie = new QPieSeries;
    pie->setObjectName(QStringLiteral("pie2"));
    pie->setName(seriesTitle);
    for (const chartthinning::Slice& s :
         chartthinning::pieSlices(valuesOf(points), thinnestSlice(plot))) {
        if (!s.merged()) {
            pie->append(points[s.first].label, points[s.first].y)->setLabelVisible(true);
            continue;
        }
        // A slice shows a size, whatever the sign (as the pie does).
        double sum = 0;
        for (std::size_t i = s.first; i < s.first + s.count; ++i)
            sum += std::fabs(points[i].y);
        pie->append(QString(), sum);
    }
    chart.addSeries(pie);
}

// The bottom axis of a line drawn through fewer points than it has: the
// rows keep their places, and a label stands every kLabelSpacing pixels at
// a point drawn (each text once).
QAbstractAxis* rowAxis(const std::vector<storedreports::ChartPoint>& points,
                       const std::vector<std::size_t>& kept, QSize plot, const FormatSettings& fs) {
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(0, static_cast<double>(points.size() - 1));
    const std::size_t labels = std::max(2, plot.width() / kLabelSpacing);
    const std::size_t step = std::max<std::size_t>(1, kept.size() / labels);
    QSet<QString> used;
    for (std::size_t k = 0; k < kept.size(); k += step) {
        const storedreports::ChartPoint& p = points[kept[k]];
        const QString label = storedDateShown(p.label, fs);
        if (!used.contains(label)) {
            used.insert(label);
            x->append(label, p.x - 1);
        }
    }
    return x;
}

// Bars narrower than this (with their gap) leave no room for a label or a
// value mark of their own, in pixels.
constexpr int kLabelledBar = 20;

bool barsLabelled(std::size_t bars, QSize plot) {
    return bars * kLabelledBar <= static_cast<std::size_t>(std::max(0, plot.width()));
}

// The bottom axis of bars too narrow for a label each: the bars stand at 0,
// 1, 2 ..., and a label every kLabelSpacing pixels names the bar below it
// (each text once).
QAbstractAxis* barAxis(const std::vector<storedreports::ChartPoint>& points,
                       const std::vector<std::size_t>& kept, QSize plot, const FormatSettings& fs) {
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(-0.5, static_cast<double>(kept.size()) - 0.5);
    const std::size_t labels = std::max(2, plot.width() / kLabelSpacing);
    const std::size_t step = std::max<std::size_t>(1, kept.size() / labels);
    QSet<QString> used;
    for (std::size_t k = 0; k < kept.size(); k += step) {
        const QString label = storedDateShown(points[kept[k]].label, fs);
        if (!used.contains(label)) {
            used.insert(label);
            x->append(label, static_cast<double>(k));
        }
    }
    return x;
}

} // namespace

void drawReportChart(QChart& chart, const std::vector<storedreports::ChartPoint>& points,
                     ChartKind kind, const QString& title, const QString& seriesTitle,
                     const FormatSettings& fs, QSize plot) {
    showProgramNumbers(chart, fs);
    chart.removeAllSeries();
    // An axis removed while shown leaves its labels in the chart's scene,
    // over the next chart's: it is hidden first. Removed, it is ours to
    // delete.
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setVisible(false);
        chart.removeAxis(axis);
        delete axis;
    }

    QStringList lines = chart.title().split(QLatin1Char('\n'));
    lines[0] = title;
    chart.setTitle(lines.join(QLatin1Char('\n')));
    QFont font = chart.titleFont();
    font.setPointSize(16);
    chart.setTitleFont(font);

    if (kind == ChartKind::Pie) {
        drawPie(chart, points, seriesTitle, plot);
        return;
    }
    // What the plot's pixel columns can show, the extremes always among it. A
    // bar takes a column and the gap beside it another.
    const std::vector<double> values = valuesOf(points);
    const std::vector<std::size_t> kept = kind == ChartKind::Bar
                                              ? chartthinning::barIndices(values, plot.width() / 2)
                                              : chartthinning::lineIndices(values, plot.width());
    QAbstractAxis* x = nullptr;
    if (kind == ChartKind::Line && kept.size() < points.size()) {
        x = rowAxis(points, kept, plot, fs);
    } else if (kind == ChartKind::Bar && !barsLabelled(kept.size(), plot)) {
        x = barAxis(points, kept, plot, fs);
    } else {
        QStringList labels;
        for (std::size_t i : kept)
            labels << storedDateShown(points[i].label, fs);
        auto* categories = new QBarCategoryAxis;
        categories->append(labels);
        x = categories;
    }
    auto* y = new QValueAxis;
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    double low = 0;
    double high = 0;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    y->setRange(low, high > low ? high * 1.05 : low + 1);
    if (kind == ChartKind::Bar) {
        auto* set = new QBarSet(seriesTitle);
        set->setColor(QColor(Qt::darkBlue));
        for (std::size_t i : kept)
            set->append(points[i].y);
        auto* bars = new QBarSeries;
        bars->setObjectName(QStringLiteral("bar2"));
        bars->setName(seriesTitle);
        bars->append(set);
        // Marks on bars too narrow for them would only cover each other.
        bars->setLabelsVisible(barsLabelled(kept.size(), plot));
        chart.addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
    } else {
        auto* line = new QLineSeries;
        line->setObjectName(QStringLiteral("line2"));
        line->setName(seriesTitle);
        QPen pen = line->pen();
        pen.setWidth(3);
        line->setPen(pen);
        QList<QPointF> drawn;
        drawn.reserve(static_cast<qsizetype>(kept.size()));
        for (std::size_t i : kept)
            drawn.append({points[i].x - 1, points[i].y}); // axis positions count from 0
        line->append(drawn);
        line->setPointsVisible(true);
        chart.addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
}
