#pragma once

#include "core/formatsettings.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The columns of a due-item list: 0 is empty; Record ID, Module, Vehicle,
// Person, Name, Due date, Due odometer, Cost and Quantity.
enum DueColumn {
    DueFixed = 0,
    DueRecordIdColumn = 1,
    DueModuleColumn = 2,
    DueVehicleColumn = 3,
    DuePersonColumn = 4,
    DueNameColumn = 5,
    DueDateColumn = 6,
    DueOdometerColumn = 7,
    DueCostColumn = 8,
    DueQuantityColumn = 9,
    DueColumnCount = 10,
};

// One item of a due-item list as the scan read it: the record's id, the
// texts as read and the due value as a date or a number. The texts its
// cells show are made when they are asked for (DueList::cell).
struct DueRow {
    // Which of Due date, Due odometer and Cost the item fills.
    enum class Due : std::uint8_t { Nothing, Date, Odometer, Cost };

    std::int64_t id = 0;
    QString vehicle;
    QString person;
    // The Name cell: the text of DueList::texts at `nameText` when that is
    // set, else `nameNumber` written as a number when `numberName`, else
    // `name` as it stands.
    QString name;
    QString quantity;
    QDate date;        // Due::Date
    double number = 0; // Due::Odometer, Due::Cost
    double nameNumber = 0;
    std::int16_t module = -1; // DueList::texts; -1: empty
    std::int16_t nameText = -1;
    Due due = Due::Nothing;
    bool numberName = false;

    bool operator==(const DueRow&) const = default;
};

// A due-item list: its rows in list order, the translated texts they name
// (module names, item names) and the formats their dates and numbers are
// written with. Once made it is not changed: the Reminder page, its grid and
// the reminder e-mail share one (SharedDueList).
struct DueList {
    std::vector<DueRow> rows;
    QStringList texts;
    FormatSettings formats;

    std::size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }

    // The text the cell `column` of a row shows (and the e-mail sends).
    QString cell(const DueRow& row, int column) const;
    QString cell(std::size_t row, int column) const { return cell(rows[row], column); }
    // The texts of `column` of every row, in list order; a date many items
    // share is written once.
    std::vector<QString> columnTexts(int column) const;
    // The rows' cells, row by row, as the reminder file takes them.
    std::vector<QStringList> table() const;

    // A list of the same texts and formats with no rows.
    DueList emptyCopy() const { return DueList{{}, texts, formats}; }

    bool operator==(const DueList&) const = default;
};

using SharedDueList = std::shared_ptr<const DueList>;
