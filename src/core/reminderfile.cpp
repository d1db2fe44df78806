/*
 * Builds the reminder list as sorted, distinct lines and joins them into UTF-8 bytes;
 * reminderFileText takes its lines from reminderFileLines, so both give the same content.
 */
#include "core/reminderfile.h"

#include <algorithm>

namespace {

constexpr int kFirstColumn = 1;
constexpr int kLastColumn = 9;

QString lineOf(const QStringList& row) {
    QStringList cells;
    // Missing cells are filled in, so even an empty row gives a line of eight commas.
    for (int c = kFirstColumn; c <= kLastColumn; ++c)
        cells << (c < row.size() ? row.at(c) : QString());
    return cells.join(QLatin1Char(','));
}

} // namespace

QStringList reminderFileLines(const std::vector<QStringList>& rows) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(rows.size()));
    for (const QStringList& row : rows)
        lines << lineOf(row);
    // Text order by UTF-16 code units, as a case-sensitive string compare.
    std::sort(lines.begin(), lines.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    // unique drops only adjacent duplicates, so the sort has to come first.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

QByteArray reminderFileText(const std::vector<QStringList>& rows) {
    QByteArray text;
    for (const QString& line : reminderFileLines(rows)) {
        text += line.toUtf8();
        text += "\r\n";
    }
    return text;
}
