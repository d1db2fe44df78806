/*
 * Reads and creates depreciation models, whose yearly rates are rows of DEPRECIATION. A table
 * row's year, 1 to 20, becomes index year - 1 in Rates.
 */
#include "depreciation/depreciationmodels.h"

#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QDateTime>

#include <algorithm>

namespace depreciationmodels {

QStringList names(Connection& db) {
    // Grouping yields each name once, and the smallest ID orders the names by first appearance.
    Statement st =
        db.prepare(QStringLiteral("SELECT MODELID FROM DEPRECIATION WHERE MODELID IS NOT NULL "
                                  "GROUP BY MODELID ORDER BY MIN(ID)"));
    QStringList result;
    while (st.step())
        result << st.value(0).toString();
    return result;
}

depreciation::Rates rates(Connection& db, const QString& model) {
    depreciation::Rates result{};
    Statement st = db.prepare(
        QStringLiteral("SELECT YEAR, DEPRATE FROM DEPRECIATION WHERE MODELID=? ORDER BY ID"));
    st.bind(1, Value(model));
    // Tells a year already read from one whose rate is simply 0, so a later duplicate cannot
    // replace the first row.
    std::array<bool, 20> seen{};
    while (st.step()) {
        // A missing year reads as 0 and is skipped by the range check, as is a year such as 21,
        // which has no place in the array.
        const std::int64_t year = st.value(0).toInt64(0);
        if (year < 1 || year > 20)
            continue;
        const auto at = static_cast<std::size_t>(year - 1);
        if (seen[at])
            continue; // the first row of a year counts
        seen[at] = true;
        result[at] = st.value(1).toDouble(0);
    }
    return result;
}

std::optional<int> incorrectRateYear(const depreciation::Rates& rates, int years) {
    // For 25 years only 20 are checked; for 0 the loop does not run and the result is none.
    const int last = std::min(years, static_cast<int>(rates.size()));
    for (int year = 1; year <= last; ++year) {
        const double rate = rates[static_cast<std::size_t>(year - 1)];
        // Written as a negation so that NaN, which fails both comparisons, also counts as
        // incorrect.
        if (!(rate >= 0.0 && rate <= 1.0))
            return year;
    }
    return std::nullopt;
}

void create(Connection& db, const QString& name, const QString& user, const QDateTime& now) {
    // The list value and the 20 rows share one transaction; an exception from any insert leaves
    // before the commit.
    Transaction t(db);
    insertRow(db, QStringLiteral("LIST"),
              {{QStringLiteral("TYPE"), Value(QString::fromLatin1(kListType))},
               {QStringLiteral("VALUE"), Value(name)},
               {QStringLiteral("ACTIVE"), Value(true)}});
    for (int year = 1; year <= 20; ++year) {
        std::vector<NewColumn> columns = {{QStringLiteral("MODELID"), Value(name)},
                                          {QStringLiteral("YEAR"), Value(year)},
                                          {QStringLiteral("DEPRATE"), Value(0.0)}};
        addNewRowStamps(columns, user, now);
        insertRow(db, QStringLiteral("DEPRECIATION"), columns);
    }
    t.commit();
}

} // namespace depreciationmodels
