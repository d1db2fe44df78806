/*
 * Turns a category, a vehicle and a date range into SQL with bound values, and turns the rows that
 * come back into chart points. A category maps to one or more table sources, and each statement is
 * put together from such sources with the same WHERE text. The point functions need no database:
 * they take texts or sums and leave out entries without a value. Points keep the number of their
 * row or category, so whatever is left out shows as a gap in x.
 */
#include "statistics/quickreportdata.h"

namespace quickreport {

namespace {

// A source of a category: its table, the summed column, the column that
// names the vehicle, the date column and the MID of expense rows (0: none).
struct Source {
    const char* table;
    const char* column;
    const char* vehicleColumn;
    const char* dateColumn;
    int mid;
};

constexpr Source kFuel{"FUEL", "COST", "VEHICLEID", "DATE", 0};
constexpr Source kService{"SERVICE", "TOTALCOST", "VEHICLEID", "DATE", 0};
constexpr Source kTires{"TIRES", "PURPRICE", "VEHICLE", "PURDATE", 0};
constexpr Source kTireTrack{"TIRETRACK", "COST", "VEHICLE", "DATE", 0};

// Five categories read the EXPENSE table and differ only in the MID; without that condition they
// would count each other's rows.
constexpr Source expense(int mid) {
    return {"EXPENSE", "TOTAL", "VEHICLEID", "DATE", mid};
}

std::vector<Source> sources(Category category) {
    switch (category) {
    case Category::Fuel:
        return {kFuel};
    case Category::Maintenance:
        return {kService};
    case Category::Expense:
        return {expense(5)};
    case Category::Tire:
        return {kTires, expense(4), kTireTrack};
    case Category::Insurance:
        return {expense(3)};
    case Category::Leasing:
        return {expense(2)};
    case Category::Payment:
        return {expense(1)};
    }
    // The switch covers every enumerator, so only a value cast from outside the enum gets here.
    return {};
}

// WHERE [MID=n AND] vehicle = :vehicle AND the date within the range.
QString where(const Source& s) {
    QString w = QStringLiteral(" WHERE ");
    if (s.mid > 0)
        w += QStringLiteral("MID=%1 AND ").arg(s.mid);
    // arg() replaces only numbered places, so %Y-%m-%d reaches SQLite untouched. STRFTIME cuts off
    // a time of day: a row stored as 2024-03-31 18:00 still falls within a range that ends on
    // 2024-03-31.
    return w + QStringLiteral("%1=:vehicle AND STRFTIME('%Y-%m-%d', %2) >= :from "
                              "AND STRFTIME('%Y-%m-%d', %2) <= :to")
                   .arg(QLatin1String(s.vehicleColumn), QLatin1String(s.dateColumn));
}

Dataset::Params params(const QString& vehicle, const Range& range) {
    // The same year-month-day form as in where(), so comparing the texts gives date order.
    const QString format = QStringLiteral("yyyy-MM-dd");
    return {{QStringLiteral(":vehicle"), Value(vehicle)},
            {QStringLiteral(":from"), Value(range.from.toString(format))},
            {QStringLiteral(":to"), Value(range.to.toString(format))}};
}

// A number other than 0 read from a stored text; none for an empty text or
// 0 (a text that is no number reads as 0, as SQLite's own conversion does).
std::optional<double> nonZero(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v == 0)
        return std::nullopt;
    return v;
}

} // namespace

Query consumptionStatement(const QString& vehicle, const Range& range) {
    return {QStringLiteral("SELECT DATE, CONSUMPTION FROM FUEL") + where(kFuel),
            params(vehicle, range)};
}

std::vector<Query> sumStatements(Category category, const QString& vehicle, const Range& range) {
    std::vector<Query> result;
    for (const Source& s : sources(category))
        result.push_back({QStringLiteral("SELECT SUM(%1) FROM %2")
                                  .arg(QLatin1String(s.column), QLatin1String(s.table)) +
                              where(s),
                          params(vehicle, range)});
    return result;
}

Query periodStatement(Category category, bool months, const QString& vehicle, const Range& range) {
    const QString format = months ? QStringLiteral("%Y-%m") : QStringLiteral("%Y");
    QStringList selects;
    for (const Source& s : sources(category))
        selects << QStringLiteral("SELECT STRFTIME('%1',%2) AS DateX, SUM(%3) AS ValueY FROM %4")
                           .arg(format, QLatin1String(s.dateColumn), QLatin1String(s.column),
                                QLatin1String(s.table)) +
                       where(s) + QStringLiteral(" GROUP BY DateX");
    // UNION ALL: two sources with the same sum in one period both count.
    return {selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY DateX ASC"),
            params(vehicle, range)};
}

std::vector<Point> consumptionPoints(const std::vector<ConsumptionRow>& rows) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (const std::optional<double> v = nonZero(rows[i].consumption))
            points.push_back({double(i + 1), *v, rows[i].date});
    }
    return points;
}

std::vector<Point> distributionPoints(const std::array<std::optional<double>, kCategories>& sums,
                                      const std::array<QString, kCategories>& captions) {
    double total = 0;
    for (const std::optional<double>& s : sums)
        total += s.value_or(0);
    std::vector<Point> points;
    if (total <= 0)
        return points;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        // With only Fuel and Tire ticked, the points stand at 1 and 4.
        if (sums[i])
            points.push_back({double(i + 1), *sums[i], captions[i]});
    }
    return points;
}

std::vector<Point> periodPoints(const std::vector<PeriodRow>& rows, bool merge, bool cumulated) {
    std::vector<Point> points;
    double running = 0;
    // Sums up in the order of the calls, so points have to be added in period order for the
    // running total to be right.
    const auto add = [&](double x, double value, const QString& label) {
        running += value;
        points.push_back({x, cumulated ? running : value, label});
    };
    if (!merge) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (const std::optional<double> v = nonZero(rows[i].value))
                add(double(i + 1), *v, rows[i].period);
        }
        return points;
    }
    // The rows of one period, in order, add up to one point at the number
    // of the period's last row.
    std::optional<QString> period;
    double pending = 0;
    double lastRow = 0;
    // Rows 2022: 100, 2022: 50 and 2023: 30 give 150 at x = 2 and 30 at x = 3, or 150 and 180 when
    // cumulated. Each row is compared only with the period before it, so the rows must come sorted
    // by period.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::optional<double> v = nonZero(rows[i].value);
        // Skipped before the period is compared, so an empty row neither closes a period nor moves
        // its point.
        if (!v)
            continue;
        if (period && *period != rows[i].period) {
            add(lastRow, pending, *period);
            pending = 0;
        }
        period = rows[i].period;
        pending += *v;
        lastRow = double(i + 1);
    }
    // No later row closes the last period, so it is added here; period is unset if no row had a
    // value.
    if (period)
        add(lastRow, pending, *period);
    return points;
}

} // namespace quickreport
