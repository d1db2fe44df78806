#pragma once

#include "reports/storedreports.h"

#include <QSize>
#include <QString>

#include <vector>

class QChart;

struct FormatSettings;

// The chart of a report or of a query maker test (Chart2, Chart1): the
// points as bars (navy), a line of width 3 or a pie, labelled with the
// first result column (a stored day or moment in the program's date
// format); the first line of the title becomes `title`.
//
// A chart of more points than `plot` (the chart's size in pixels) can show
// draws what can be told apart (core/chartthinning.h): bars at most one in
// two pixel columns (a bar and its gap), each standing for its neighbours by
// the one farthest from zero (bars narrower than 20 pixels without value
// marks, their axis labelled every 80 pixels); a line through the first, lowest, highest and last point of each
// pixel column, the rows keeping their places on an axis labelled every
// 80 pixels; a pie's neighbouring slices thinner than a pixel of its rim as
// one slice without a label.
enum class ChartKind { Bar, Line, Pie };

void drawReportChart(QChart& chart, const std::vector<storedreports::ChartPoint>& points,
                     ChartKind kind, const QString& title, const QString& seriesTitle,
                     const FormatSettings& fs, QSize plot);
