/*
 * Turns the current row of a travel order dataset into printable text and puts it into the named
 * memos of a report layout. Both columnTexts and rowValues format through textForm, so a column
 * reads the same whether it is fetched by name or as a placeholder value. A ColumnText then feeds
 * memoTexts, which pairs memo names with texts, and fillTemplate checks that those memos exist
 * before it writes them. The two calculators work on number texts in the caller's format settings
 * and share nothing with the printing path.
 */
#include "travelorders/travelorder.h"

#include "base/texttable.h"
#include "core/dateformat.h"
#include "core/numberformat.h"
#include "data/dataset.h"

#include <QDate>

namespace travelorder {

QString distanceText(const QString& from, const QString& to, const FormatSettings& fs) {
    // Tested before any conversion, so one missing reading gives "0" even when the other is not a
    // number. The sign is kept: 1200 to 1350 gives 150, while 1350 to 1200 gives -150.
    if (from.isEmpty() || to.isEmpty())
        return FloatToStr(0, fs);
    return FloatToStr(StrToFloat(to, fs) - StrToFloat(from, fs), fs);
}

double totalCost(const QStringList& costs, const FormatSettings& fs) {
    double sum = 0;
    for (const QString& cost : costs) {
        if (!cost.isEmpty())
            sum += StrToFloat(cost, fs);
    }
    return sum;
}

namespace {

QString textForm(const Value& v, FieldKind kind, const FormatSettings& fs,
                 const QString& moneyPattern) {
    if (v.isNull())
        return {};
    const bool number = v.type() == Value::Type::Real || v.type() == Value::Type::Integer;
    // The money pattern goes before the column kind, so an integer amount gets it too. An amount
    // stored as text skips this and keeps its wording.
    if (number && !moneyPattern.isEmpty())
        return FormatFloat(moneyPattern, v.toDouble(0), fs);
    switch (kind) {
    case FieldKind::Date: {
        // Only the first ten characters are parsed, so "2024-03-05T08:30:00" prints as 5 March
        // 2024 without its time. Text that is no ISO date is returned whole.
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? DateToStr(d, fs) : v.toString();
    }
    case FieldKind::Float:
        return number ? FloatToStr(v.toDouble(0), fs) : v.toString();
    default:
        return v.toString();
    }
}

} // namespace

const QStringList& moneyColumns() {
    static const QStringList columns = {
        QStringLiteral("FUELCOST"), QStringLiteral("SERVICECOST"), QStringLiteral("FOODCOST"),
        QStringLiteral("ACCOMMODATIONCOST"), QStringLiteral("TOTALCOST")};
    return columns;
}

ColumnText columnTexts(const Dataset& order, const FormatSettings& fs,
                       const QString& moneyPattern) {
    // The order and format settings are captured by reference and must outlive the returned
    // function; the pattern is copied. The row is read at each call, not here.
    return [&order, &fs, moneyPattern](const char* column) {
        const QString name = QString::fromLatin1(column);
        const int at = order.columnIndex(name);
        // An unknown column gives an empty text, just as a NULL does.
        if (at < 0)
            return QString();
        return textForm(order.value(at), order.columns()[static_cast<std::size_t>(at)].kind, fs,
                        moneyColumns().contains(name) ? moneyPattern : QString());
    };
}

report::Values rowValues(const Dataset& order, const FormatSettings& fs,
                         const QString& moneyPattern) {
    report::Values values;
    const auto& columns = order.columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        values.insert(
            columns[i].name,
            textForm(order.value(static_cast<int>(i)), columns[i].kind, fs,
                     moneyColumns().contains(columns[i].name) ? moneyPattern : QString()));
    return values;
}

// A caption replaces whatever text the memo holds, so calling this after fillTemplate could
// overwrite order data.
void translateLabels(report::Template& layout, const TextTable& texts) {
    for (report::Memo& memo : layout.memos) {
        if (!memo.name.startsWith(QLatin1String("Memo")))
            continue;
        // The part after "Memo" becomes the key's ending: Memo12 looks up travelorder_12.
        const QByteArray id = QByteArrayLiteral("travelorder_") + memo.name.mid(4).toLatin1();
        if (texts.contains(id.constData()))
            memo.text = texts.text(id.constData());
    }
}

QStringList clearedMemos() {
    QStringList memos = {QStringLiteral("Memo2"), QStringLiteral("Memo13"),
                         QStringLiteral("Memo15"), QStringLiteral("Memo17")};
    // The range includes Memo44 and Memo48, which memoTexts never sets, so they stay blank on the
    // printout.
    for (int i = 33; i <= 51; ++i)
        memos << QStringLiteral("Memo%1").arg(i);
    memos << QStringLiteral("Memo55");
    return memos;
}

std::vector<std::pair<QString, QString>> memoTexts(const ColumnText& column, bool closed,
                                                   const Company& company) {
    // The closed state is printed in these two words in every language.
    const QString state = closed ? QStringLiteral("CLOSED") : QStringLiteral("OPEN");
    const std::pair<const char*, QString> memos[] = {
        {"Memo2", column("TOID")},
        {"Memo3", company.name},
        {"Memo4", company.address},
        {"Memo5", company.taxId},
        {"Memo13", column("ODOMETERTO")},
        {"Memo15", column("ODOMETERFROM")},
        {"Memo17", state},
        {"Memo33", column("VEHICLEID")},
        {"Memo34", column("VEHICLETYPE")},
        {"Memo35", column("FUELTYPE")},
        {"Memo36", column("CONSUMPTION")},
        {"Memo37", column("DRIVERNAME")},
        {"Memo38", column("DRIVERADDRESS")},
        {"Memo39", column("DRIVERTAXNO")},
        {"Memo40", column("DATE")},
        {"Memo41", column("FROM")},
        {"Memo42", column("TO")},
        {"Memo43", column("DISTANCE")},
        {"Memo45", column("DISTANCE")},
        {"Memo46", column("CONSUMPTION")},
        {"Memo47", column("FUELCOST")},
        {"Memo49", column("FOODCOST")},
        {"Memo50", column("ACCOMMODATIONCOST")},
        {"Memo51", column("TOTALCOST")},
        {"Memo52", column("SIGNEDBY")},
        {"Memo53", column("DRIVERNAME")},
        {"Memo55", column("SERVICECOST")},
    };
    std::vector<std::pair<QString, QString>> out;
    for (const auto& [memo, text] : memos)
        out.emplace_back(QString::fromLatin1(memo), text);
    return out;
}

void fillTemplate(report::Template& layout, const ColumnText& column, bool closed,
                  const Company& company) {
    // Every column is read here, before the layout is touched, so an exception from a column
    // leaves the layout as it was.
    const auto texts = memoTexts(column, closed, company);
    // Neither list covers the other: Memo44 is only cleared, Memo3 is only set. Names in both are
    // merely looked up twice.
    QStringList needed = clearedMemos();
    for (const auto& [memo, text] : texts)
        needed << memo;
    // Every memo is looked for before any is changed.
    for (const QString& memo : needed) {
        if (!layout.findMemo(memo))
            layout.setMemoText(memo, {}); // throws, naming the memo
    }
    for (const QString& memo : clearedMemos())
        layout.setMemoText(memo, {});
    for (const auto& [memo, text] : texts)
        layout.setMemoText(memo, text);
}

} // namespace travelorder
