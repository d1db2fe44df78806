/*
 * Works out how believable a vehicle's odometer history is and puts the result into a report
 * template. For each source, make reads the lowest odometer of every year, and addSource turns
 * those rows into weighted points in one Score shared by all sources. It then adds the accident
 * and breakdown counts. fillTemplate writes the score, vehicle and counts into memos and returns
 * the yearly lists as report values. Sources and queries are tied together only by the text of
 * their names.
 */
#include "analysis/certificate.h"

#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"

#include <QDate>
#include <QStringList>

#include <cstring>
#include <optional>

namespace certificate {

namespace {

// The yearly statement of each source; the vehicle is bound.
struct SourceQuery {
    // Compared by text with the name of a Source; the two lists have to agree.
    const char* name;
    // yearRows reads the columns by position: year, lowest odometer, creation stamp. The aliases
    // matter only inside the statement.
    const char* sql;
};

// Zero readings are left out because a zero would always be the year's minimum. CREATEDON stands
// bare beside MIN, and SQLite then takes it from the row that holds the minimum, so stamp and
// reading belong together. The ascending order by year is what addSource relies on when it
// compares neighbours.
constexpr SourceQuery kQueries[] = {
    {"fuel", "SELECT strftime('%Y', DATE) AS fuelYear, MIN(ODOMETER), CREATEDON FROM FUEL "
             "WHERE ODOMETER <> 0 AND VEHICLEID=:v GROUP BY fuelYear ORDER BY fuelYear"},
    {"service", "SELECT strftime('%Y', DATE) AS serviceYear, MIN(ODOMETER), CREATEDON FROM SERVICE "
                "WHERE ODOMETER <> 0 AND VEHICLEID=:v GROUP BY serviceYear ORDER BY serviceYear"},
    {"odometer", "SELECT strftime('%Y', DATE) AS odoYear, MIN(ODOMETER), CREATEDON FROM ODOREADING "
                 "WHERE ODOMETER <> 0 AND VEHICLEID=:v GROUP BY odoYear ORDER BY odoYear"},
    {"expense", "SELECT strftime('%Y', DATE) AS adhocYear, MIN(ODOMETER), CREATEDON FROM EXPENSE "
                "WHERE ODOMETER <> 0 AND VEHICLEID=:v GROUP BY adhocYear ORDER BY adhocYear"},
    {"trip",
     "SELECT strftime('%Y', DATEFROM) AS adhocYear, MIN(ODOMETERSTART), CREATEDON FROM TRIP "
     "WHERE ODOMETERSTART <> 0 AND VEHICLEID=:v GROUP BY adhocYear ORDER BY adhocYear"},
    // Tire operations name their vehicle column VEHICLE.
    {"tire", "SELECT strftime('%Y', DATE) AS adhocYear, MIN(ODOMETER), CREATEDON FROM TIRETRACK "
             "WHERE ODOMETER <> 0 AND VEHICLE=:v GROUP BY adhocYear ORDER BY adhocYear"},
};

std::optional<double> lowestOf(const YearRow& row) {
    const QString t = row.lowest.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The calendar year of a stored date or date and time, as text.
QString yearOf(const QString& stamp) {
    // Ten characters are the date part: "2021-03-04 10:20:00" gives "2021". An unreadable stamp
    // gives empty text, which matches no year and so fails the year check.
    const QDate d = QDate::fromString(stamp.trimmed().left(10), Qt::ISODate);
    return d.isValid() ? QString::number(d.year()) : QString();
}

int count(Connection& db, const char* sql, const QString& vehicle) {
    Statement st = db.prepare(QString::fromLatin1(sql));
    st.bind(u":v", Value(vehicle));
    return st.step() ? int(st.value(0).toInt64(0)) : 0;
}

// The member pointer picks the column. Readings are rewritten in the user's number format, and one
// that cannot be parsed is shown as stored. Each row gives one entry, so the year and odometer
// lists of a source stay level.
QString lines(const std::vector<YearRow>& rows, QString YearRow::*field, const FormatSettings& fs) {
    QStringList out;
    for (const YearRow& r : rows) {
        if (field == &YearRow::lowest) {
            const std::optional<double> v = lowestOf(r);
            out << (v ? FloatToStr(*v, fs) : r.lowest);
        } else {
            out << r.*field;
        }
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

// Lowest readings of 100, 250 and 200 earn the rising weight for the first year, the falling
// weight for the second, and rising again for the last. Points are added to what the score already
// holds, and empty rows add nothing.
void addSource(Score& score, const std::vector<YearRow>& rows, const Weights& weights) {
    // Kept across the loop: a year without a usable reading is judged by the last usable one
    // before it.
    std::optional<double> current;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const YearRow& row = rows[i];
        const std::optional<double> lowest = lowestOf(row);
        if (lowest && *lowest != 0) {
            current = lowest;
            // Checks that the record with the lowest reading was entered in the year it is dated.
            // Without a stamp or a year, neither the total nor the result changes.
            if (!row.createdOn.trimmed().isEmpty() && !row.year.isEmpty()) {
                score.total += weights.yearCheck;
                if (yearOf(row.createdOn) == row.year)
                    score.passed += weights.yearCheck;
                else
                    score.failed += weights.yearCheck;
            }
        }
        // The next year's lowest against this one; the last year stands
        // against itself and so counts as rising.
        const YearRow& next = rows[std::min(i + 1, rows.size() - 1)];
        if (lowestOf(next).value_or(0) >= current.value_or(0)) {
            score.total += weights.rising;
            score.passed += weights.rising;
        } else {
            score.total += weights.falling;
            score.failed += weights.falling;
        }
    }
}

QString scoreText(const Score& score, const QString& pattern, const FormatSettings& fs) {
    // No source had rows to judge; returning here also avoids dividing by zero.
    if (score.total == 0)
        return QStringLiteral("0 %");
    // The cast precedes the division and keeps the fraction: 8 of 9 points is 88.88..., which the
    // pattern then rounds.
    return FormatFloat(pattern, double(score.passed) / score.total * 100, fs) +
           QStringLiteral(" %");
}

// A name added here without a query of the same name yields no rows and leaves the score
// unchanged, with no error.
const std::vector<Source>& sources() {
    static const std::vector<Source> list{
        {"fuel", {3, 1, 5}},    {"service", {2, 1, 5}}, {"odometer", {1, 1, 1}},
        {"expense", {1, 1, 5}}, {"trip", {1, 1, 5}},    {"tire", {1, 1, 5}},
    };
    return list;
}

std::vector<YearRow> yearRows(Connection& db, const char* source, const QString& vehicle) {
    for (const SourceQuery& q : kQueries) {
        if (std::strcmp(q.name, source) != 0)
            continue;
        Statement st = db.prepare(QString::fromLatin1(q.sql));
        st.bind(u":v", Value(vehicle));
        std::vector<YearRow> rows;
        while (st.step())
            rows.push_back(
                {st.value(0).toString(), st.value(1).toString(), st.value(2).toString()});
        return rows;
    }
    return {};
}

Certificate make(Connection& db, const QString& vehicle) {
    Certificate c;
    c.vehicle = vehicle;
    for (const Source& s : sources()) {
        std::vector<YearRow> rows = yearRows(db, s.name, vehicle);
        // Has to come before the rows are moved into the certificate below. Expense, trip and tire
        // rows count towards the score but are not kept.
        addSource(c.score, rows, s.weights);
        if (std::strcmp(s.name, "fuel") == 0)
            c.fuel = std::move(rows);
        else if (std::strcmp(s.name, "service") == 0)
            c.service = std::move(rows);
        else if (std::strcmp(s.name, "odometer") == 0)
            c.odometer = std::move(rows);
    }
    // COUNT of a column skips rows where it is NULL, so an accident without a date is not counted.
    c.accidents = count(db, "SELECT COUNT(DATE) FROM ACCIDENT WHERE VEHICLEID=:v", vehicle);
    c.breakdowns = count(db, "SELECT COUNT(NAME) FROM BREAKDOWN WHERE VEHICLEID=:v", vehicle);
    return c;
}

report::Values fillTemplate(report::Template& layout, const Certificate& c, const QString& pattern,
                            const FormatSettings& fs) {
    const std::pair<const char*, QString> memos[] = {
        {"Memo27", scoreText(c.score, pattern, fs)},
        {"Memo28", c.vehicle},
        {"Memo24", FloatToStr(c.accidents, fs)},
        {"Memo25", FloatToStr(c.breakdowns, fs)},
    };
    // All or nothing: a template without one of them is left as it was.
    for (const auto& [memo, text] : memos) {
        if (!layout.findMemo(QString::fromLatin1(memo)))
            layout.setMemoText(QString::fromLatin1(memo), text); // throws EPropertyError
    }
    // Reached only when all four memos were found, so the texts are replaced together.
    for (const auto& [memo, text] : memos)
        layout.setMemoText(QString::fromLatin1(memo), text);
    // Only the three sources kept in the certificate are listed, each as two newline-joined texts.
    return {
        {QStringLiteral("FuelYears"), lines(c.fuel, &YearRow::year, fs)},
        {QStringLiteral("FuelOdometers"), lines(c.fuel, &YearRow::lowest, fs)},
        {QStringLiteral("ServiceYears"), lines(c.service, &YearRow::year, fs)},
        {QStringLiteral("ServiceOdometers"), lines(c.service, &YearRow::lowest, fs)},
        {QStringLiteral("OdoYears"), lines(c.odometer, &YearRow::year, fs)},
        {QStringLiteral("OdoOdometers"), lines(c.odometer, &YearRow::lowest, fs)},
    };
}

} // namespace certificate
