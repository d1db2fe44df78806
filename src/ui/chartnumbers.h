#pragma once

class QChart;
struct FormatSettings;

// A chart's numbers (axis labels, point and bar labels) in the program's
// number format, as the grids beside it show them: its decimal separator and
// no thousands separator.
void showProgramNumbers(QChart& chart, const FormatSettings& formats);
