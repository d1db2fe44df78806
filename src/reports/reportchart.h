#pragma once

#include "reports/storedreports.h"

#include <QString>

#include <vector>

class QChart;

struct FormatSettings;

// The chart of a report or of a query maker test (Chart2, Chart1): the
// points as bars (navy), a line of width 3 or a pie, labelled with the
// first result column (a stored day or moment in the program's date
// format); the first line of the title becomes `title`.
enum class ChartKind { Bar, Line, Pie };

void drawReportChart(QChart& chart, const std::vector<storedreports::ChartPoint>& points,
                     ChartKind kind, const QString& title, const QString& seriesTitle,
                     const FormatSettings& fs);
