/*
 * Turns due rows into the texts of a grid, one cell, one column or the whole table at a time. cell
 * holds the rules for each column, columnTexts applies it down the rows, and table gathers the
 * columns and turns them into rows.
 */
#include "core/duerow.h"

#include "core/dateformat.h"
#include "core/numberformat.h"

#include <QHash>

namespace {

// An index outside the list gives an empty text, so -1 can stand for none.
QString textAt(const QStringList& texts, int index) {
    return index >= 0 && index < texts.size() ? texts[index] : QString();
}

} // namespace

QString DueList::cell(const DueRow& row, int column) const {
    switch (column) {
    case DueRecordIdColumn:
        return QString::number(row.id);
    case DueModuleColumn:
        return textAt(texts, row.module);
    case DueVehicleColumn:
        return row.vehicle;
    case DuePersonColumn:
        return row.person;
    case DueNameColumn:
        // A name is looked for in this order: an entry of the shared texts, a number formatted for
        // display, then the row's own text.
        if (row.nameText >= 0)
            return textAt(texts, row.nameText);
        return row.numberName ? FloatToStr(row.nameNumber, formats) : row.name;
    case DueDateColumn:
        return row.due == DueRow::Due::Date ? DateToStr(row.date, formats) : QString();
    case DueOdometerColumn:
        return row.due == DueRow::Due::Odometer ? FloatToStr(row.number, formats) : QString();
    case DueCostColumn:
        return row.due == DueRow::Due::Cost ? FloatToStr(row.number, formats) : QString();
    case DueQuantityColumn:
        return row.quantity;
    default:
        return {};
    }
}

std::vector<QString> DueList::columnTexts(int column) const {
    std::vector<QString> out;
    out.reserve(rows.size());
    if (column != DueDateColumn) {
        for (const DueRow& row : rows)
            out.push_back(cell(row, column));
        return out;
    }
    // Each distinct day is formatted once and then shared by the rows due on it: a thousand rows
    // over thirty days need thirty conversions.
    QHash<qint64, QString> days;
    for (const DueRow& row : rows) {
        if (row.due != DueRow::Due::Date) {
            out.emplace_back();
            continue;
        }
        auto it = days.constFind(row.date.toJulianDay());
        if (it == days.constEnd())
            it = days.insert(row.date.toJulianDay(), cell(row, column));
        out.push_back(*it);
    }
    return out;
}

std::vector<QStringList> DueList::table() const {
    std::vector<std::vector<QString>> columns;
    for (int c = 0; c < DueColumnCount; ++c)
        columns.push_back(columnTexts(c));
    std::vector<QStringList> out;
    out.reserve(rows.size());
    // columnTexts gives one entry for every row, empty ones included, so `r` is a valid index in
    // each column.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QStringList cells;
        cells.reserve(DueColumnCount);
        for (const std::vector<QString>& column : columns)
            cells << column[r];
        out.push_back(std::move(cells));
    }
    return out;
}
