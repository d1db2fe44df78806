#pragma once

#include "data/value.h"

#include <QString>

#include <vector>

class ResultCursor;

// The rules of stored reports that do not need a window.
namespace storedreports {

// The Report page lists a report to its owner and, when it is public, to
// every user.
bool listed(const Value& owner, const Value& isPublic, const QString& user);
// Only the owner of a report or an administrator changes or deletes it.
bool mayChange(const Value& owner, const QString& user, bool administrator);

// One point of a report's chart: x counts the rows from 1, y is the second
// result column, the label the first.
struct ChartPoint {
    double x;
    double y;
    QString label;
};
// Reads every row of `result` and appends its point to `points`. A result
// with fewer than two columns throws (EDatabaseError); a value of the second
// column that is no number is refused (ERefused, chart_1: the value and its
// row) after the points of the rows before.
void chartPoints(ResultCursor& result, std::vector<ChartPoint>& points);

// The file names written for the name chosen in a save dialog, the
// extension compared with its letter case: ".jpg" appended unless the name
// ends in ".jpg" or ".jpeg"; ".sql" appended unless it ends in ".sql".
QString pictureFileName(const QString& chosen);
QString sqlFileName(const QString& chosen);

} // namespace storedreports
