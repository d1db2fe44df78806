#pragma once

#include "data/dataset.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The statements and chart points of the Main page's quick report: one
// vehicle's fuel consumption over its fill-ups, its costs by category, or
// one category's cost per year or month. Every statement filters by the
// vehicle and the date range (both ends included) with bound values.
namespace quickreport {

// In the order of their fixed positions 1 to 7.
enum class Category { Fuel, Maintenance, Expense, Tire, Insurance, Leasing, Payment };
inline constexpr int kCategories = 7;

struct Query {
    QString sql;
    Dataset::Params params;
};

struct Range {
    QDate from;
    QDate to;
};

// DATE and CONSUMPTION of the vehicle's fill-ups in the range.
Query consumptionStatement(const QString& vehicle, const Range& range);
// The sums of the category's sources in the range, one row and column each:
// one statement per source (three for Tire).
std::vector<Query> sumStatements(Category category, const QString& vehicle, const Range& range);
// The category's cost per period (DateX, ValueY) in period order; the
// Tire statement joins its three sources and may give one row per source
// for the same period.
Query periodStatement(Category category, bool months, const QString& vehicle, const Range& range);

struct Point {
    double x = 0;
    double y = 0;
    QString label;
};

// One point per fill-up whose consumption is a number other than 0; x
// counts the rows of the result from 1, the label is the date text.
struct ConsumptionRow {
    QString date;
    QString consumption; // as stored; empty for NULL
};
std::vector<Point> consumptionPoints(const std::vector<ConsumptionRow>& rows);

// The pie: nothing when the sums of the ticked categories add up to 0 or
// less; otherwise one point per ticked category (none: not ticked) at its
// fixed position, also for a sum of 0, labelled with `captions`.
std::vector<Point> distributionPoints(const std::array<std::optional<double>, kCategories>& sums,
                                      const std::array<QString, kCategories>& captions);

// The time line from the grouped rows: rows of value 0 or empty are left
// out; with `merge` (Tire) the rows of one period add up to one point; with
// `cumulated` each point carries the running total.
struct PeriodRow {
    QString period;
    QString value; // as stored; empty for NULL
};
std::vector<Point> periodPoints(const std::vector<PeriodRow>& rows, bool merge, bool cumulated);

} // namespace quickreport
