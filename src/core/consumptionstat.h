#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The consumption between readings of equipment consumptions (a meter, a
// remaining quantity): each reading but the last of its type gets the
// quantity consumed up to the next reading and that quantity per day.
namespace consumptionstat {

struct Reading {
    std::int64_t id = 0;
    QString type;
    QDate date;
    double value = 0;
    std::optional<double> average = std::nullopt; // as stored
};

// A reading's computed columns.
struct Update {
    std::int64_t id = 0;
    double average = 0;  // rounded by the caller's pattern
    double consumed = 0; // the same
};

// A point of the average chart: x the reading's value, y its per-day
// average, labelled with its date.
struct Point {
    double x = 0;
    double y = 0;
    QDate date;
};

struct TypeResult {
    QString type;
    std::vector<Update> updates;
    // From the latest reading to the earliest.
    std::vector<Point> points;
    // (first value - last value) / days between them; none when the values
    // are equal, the first is 0 or both lie on the same day.
    std::optional<double> totalAverage;
};

// Rounds a stored average or quantity as it is shown (DefaultDecimal).
using Round = std::function<double(double)>;

// Walks the readings of each type separately, in date order (a day's
// readings in the order of their ID). A reading followed by one of the same
// value keeps its columns and adds no point; so does one followed by a
// reading on the same day (no days to divide by). Types appear in the order
// of their first reading in `readings`.
std::vector<TypeResult> compute(const std::vector<Reading>& readings, const Round& round);

// The chart of the stored averages (no computation): a point for each
// reading of `type` with an average, and the total average.
TypeResult storedChart(const std::vector<Reading>& readings, const QString& type);

} // namespace consumptionstat
