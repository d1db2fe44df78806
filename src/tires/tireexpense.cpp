/*
 * Converts the amounts typed for a tire's additional expense and inserts them as one EXPENSE row.
 * All four amounts are converted before the column list is built, so a text that is no number
 * throws before the insert.
 */
#include "tires/tireexpense.h"

#include "base/linkedcost.h"
#include "core/numberformat.h"
#include "data/insertrow.h"

#include <vector>

namespace tireexpense {

namespace {

// Blank text counts as 0; anything else has to be a number in the given format.
double amount(const QString& text, const FormatSettings& fs) {
    return text.trimmed().isEmpty() ? 0.0 : StrToFloat(text, fs);
}

Value textOrNull(const QString& text) {
    return text.isEmpty() ? Value() : Value(text);
}

} // namespace

// Only emptiness is tested here; whether the total is a number shows in add.
bool complete(const Entry& entry) {
    return !entry.name.isEmpty() && !entry.total.isEmpty();
}

std::int64_t add(Connection& db, const Entry& entry, const QString& vehicle, std::int64_t tireId,
                 const FormatSettings& fs, const QString& user, const QDateTime& now) {
    const double net = amount(entry.net, fs);
    const double tax = amount(entry.tax, fs);
    const double discount = amount(entry.discount, fs);
    // The total bypasses amount, so an empty one is not turned into 0. It is stored as typed and
    // not worked out: net 100, tax 20 and discount 10 do not force a total of 110.
    const double total = StrToFloat(entry.total, fs);
    const int mid = linkedcost::member(linkedcost::Parent::Tire).mid;
    // PAIDTO and TYPE become NULL when empty, while REFERENCE and NOTE are passed on as they are.
    std::vector<NewColumn> columns = {
        {QStringLiteral("DATE"),
         entry.date.isValid() ? Value(entry.date.toString(QStringLiteral("yyyy-MM-dd"))) : Value()},
        {QStringLiteral("VEHICLEID"), Value(vehicle)},
        {QStringLiteral("NAME"), Value(entry.name)},
        {QStringLiteral("PAIDTO"), textOrNull(entry.paidTo)},
        {QStringLiteral("NET"), Value(net)},
        {QStringLiteral("TAX"), Value(tax)},
        {QStringLiteral("DISCOUNT"), Value(discount)},
        {QStringLiteral("TOTAL"), Value(total)},
        {QStringLiteral("TYPE"), textOrNull(entry.type)},
        {QStringLiteral("REFERENCE"), Value(entry.reference)},
        {QStringLiteral("NOTE"), Value(entry.note)},
        {QStringLiteral("MID"), Value(mid)},
        {QStringLiteral("SID"), Value(static_cast<long long>(tireId))},
        {QStringLiteral("CLOSED"), Value(entry.closed)},
    };
    addNewRowStamps(columns, user, now);
    return insertRow(db, QStringLiteral("EXPENSE"), columns);
}

} // namespace tireexpense
