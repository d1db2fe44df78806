/*
 * Plain functions that decide who sees or changes a stored report, turn a query result into chart
 * points and complete file names; they keep no state between calls.
 */
#include "reports/storedreports.h"

#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/readonlyquery.h"

namespace storedreports {

// A null owner matches no user, so such a report is listed only when it is public.
bool listed(const Value& owner, const Value& isPublic, const QString& user) {
    return (!owner.isNull() && owner.toString() == user) || isPublic.isTrue();
}

bool mayChange(const Value& owner, const QString& user, bool administrator) {
    return administrator || (!owner.isNull() && owner.toString() == user);
}

void chartPoints(ResultCursor& result, std::vector<ChartPoint>& points) {
    if (result.columnCount() < 2)
        throw EDatabaseError(QStringLiteral("The chart needs two result columns"));
    result.fetchAll();
    for (int r = 0; r < result.rowCount(); ++r) {
        const Value y = result.value(r, 1);
        // A null is let through here and plotted with the fallback 0 below; only a value that is
        // present but not numeric stops the chart.
        if (!y.isNull() && !y.number())
            throw ERefused(QStringLiteral("The chart's value in row %1 is no number").arg(r + 1),
                           QByteArrayLiteral("msg_122"), QByteArrayLiteral("chart_1"),
                           {y.toString(), QString::number(r + 1)});
        points.push_back(
            {static_cast<double>(r + 1), y.toDouble(0), result.value(r, 0).toString()});
    }
}

QString pictureFileName(const QString& chosen) {
    if (chosen.endsWith(QLatin1String(".jpg")) || chosen.endsWith(QLatin1String(".jpeg")))
        return chosen;
    // "sales" becomes "sales.jpg", while "sales.jpeg" was returned unchanged above.
    return chosen + QStringLiteral(".jpg");
}

QString sqlFileName(const QString& chosen) {
    return chosen.endsWith(QLatin1String(".sql")) ? chosen : chosen + QStringLiteral(".sql");
}

} // namespace storedreports
