#include "reports/reportchart.h"

#include "core/dateformat.h"
#include "ui/chartnumbers.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>

void drawReportChart(QChart& chart, const std::vector<storedreports::ChartPoint>& points,
                     ChartKind kind, const QString& title, const QString& seriesTitle,
                     const FormatSettings& fs) {
    showProgramNumbers(chart, fs);
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes())
        chart.removeAxis(axis);

    QStringList lines = chart.title().split(QLatin1Char('\n'));
    lines[0] = title;
    chart.setTitle(lines.join(QLatin1Char('\n')));
    QFont font = chart.titleFont();
    font.setPointSize(16);
    chart.setTitleFont(font);

    QStringList labels;
    for (const auto& p : points)
        labels << storedDateShown(p.label, fs);

    if (kind == ChartKind::Pie) {
        auto* pie = new QPieSeries;
        pie->setObjectName(QStringLiteral("pie2"));
        pie->setName(seriesTitle);
        for (const auto& p : points)
            pie->append(p.label, p.y)->setLabelVisible(true);
        chart.addSeries(pie);
        return;
    }
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    auto* y = new QValueAxis;
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    double low = 0;
    double high = 0;
    for (const auto& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    y->setRange(low, high > low ? high * 1.05 : low + 1);
    if (kind == ChartKind::Bar) {
        auto* set = new QBarSet(seriesTitle);
        set->setColor(QColor(Qt::darkBlue));
        for (const auto& p : points)
            set->append(p.y);
        auto* bars = new QBarSeries;
        bars->setObjectName(QStringLiteral("bar2"));
        bars->setName(seriesTitle);
        bars->append(set);
        bars->setLabelsVisible(true);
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
        for (const auto& p : points)
            line->append(p.x - 1, p.y); // category axis positions count from 0
        line->setPointsVisible(true);
        chart.addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
}
