#pragma once

#include "reminders/reminderscan.h"

#include <QDate>
#include <QString>

#include <functional>

class GridView;
struct FormatSettings;

// The due-item lists: the Reminder page's remindertable and the Main page's
// remindertable1. Ten columns, the first fixed and empty, a title row, row
// selection, sorting by a title click; a cell that is due carries the due
// icon.
namespace duetable {

// What the due icon compares with: today and the Main page's odometer as
// shown (empty: no odometer cell gets the icon).
struct IconInputs {
    QDate today;
    QString currentOdometer;
};

// Makes `grid` a due-item list; `inputs` is asked at each paint.
// Its rows are drawn as it scrolls (only the rows it shows are drawn).
void setUp(GridView& grid, const FormatSettings& formats, std::function<IconInputs()> inputs);

// Replaces the grid's rows with `rows` (none: no rows), which the grid
// shares; a shown grid fits its columns to the rows in view, laid out before
// the window draws it. Rows the unsorted grid shows already leave it alone.
void fill(GridView& grid, const SharedDueList& rows);

// Whether the cell `column` of a row with `text` carries the due icon.
bool dueIcon(int column, const QString& text, const IconInputs& inputs,
             const FormatSettings& formats);

} // namespace duetable
