/*
 * Works out the consumption per day from dated readings, one type at a time. ofType picks and
 * sorts the rows of a type, and both entry points depend on that order. compute derives
 * differences and averages from neighbouring rows, while storedChart takes the averages the
 * readings already carry. Both get the total from the first and last row alone.
 */
#include "core/consumptionstat.h"

#include <algorithm>

namespace consumptionstat {

namespace {

// The rows point into `readings`, which must stay alive and unchanged while they are used.
std::vector<const Reading*> ofType(const std::vector<Reading>& readings, const QString& type) {
    std::vector<const Reading*> rows;
    for (const Reading& r : readings) {
        if (r.type == type)
            rows.push_back(&r);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Reading* a, const Reading* b) {
        if (a->date != b->date)
            return a->date < b->date;
        return a->id < b->id;
    });
    return rows;
}

std::optional<double> totalAverage(const std::vector<const Reading*>& rows) {
    if (rows.size() < 2)
        return std::nullopt;
    const Reading& first = *rows.front();
    const Reading& last = *rows.back();
    const qint64 days = std::abs(first.date.daysTo(last.date));
    if (first.value == last.value || first.value == 0 || days == 0)
        return std::nullopt;
    // A quantity falling from 100 to 40 in 30 days gives 2 a day; a rising value gives a negative
    // average.
    return (first.value - last.value) / static_cast<double>(days);
}

QStringList typesInOrder(const std::vector<Reading>& readings) {
    QStringList types;
    for (const Reading& r : readings) {
        if (!types.contains(r.type))
            types << r.type;
    }
    return types;
}

} // namespace

std::vector<TypeResult> compute(const std::vector<Reading>& readings, const Round& round) {
    std::vector<TypeResult> results;
    for (const QString& type : typesInOrder(readings)) {
        const std::vector<const Reading*> rows = ofType(readings, type);
        TypeResult result{.type = type, .updates = {}, .points = {}, .totalAverage = {}};
        // i runs from the last row down to 1, so rows[i - 1] exists; with fewer than two rows the
        // body does not run.
        for (std::size_t i = rows.size(); i-- > 1;) {
            const Reading& reading = *rows[i - 1];
            const Reading& following = *rows[i];
            const double delta = reading.value - following.value;
            const qint64 days = std::abs(reading.date.daysTo(following.date));
            if (delta == 0 || days == 0)
                continue;
            const double perDay = delta / static_cast<double>(days);
            // The update is rounded, the chart point keeps the exact average. Readings of 100 and
            // 94 four days apart give a delta of 6 and 1.5 a day.
            result.updates.push_back({reading.id, round(perDay), round(delta)});
            result.points.push_back({reading.value, perDay, reading.date});
        }
        result.totalAverage = totalAverage(rows);
        // A type with a single reading still gets a result, without updates, points or total.
        results.push_back(std::move(result));
    }
    return results;
}

TypeResult storedChart(const std::vector<Reading>& readings, const QString& type) {
    // When no reading has this type, the result has neither points nor a total.
    const std::vector<const Reading*> rows = ofType(readings, type);
    TypeResult result{.type = type, .updates = {}, .points = {}, .totalAverage = {}};
    // The last reading has no following one: whatever it holds is not drawn.
    for (auto it = rows.rbegin() + (rows.empty() ? 0 : 1); it != rows.rend(); ++it) {
        if ((*it)->average)
            result.points.push_back({(*it)->value, *(*it)->average, (*it)->date});
    }
    result.totalAverage = totalAverage(rows);
    return result;
}

} // namespace consumptionstat
