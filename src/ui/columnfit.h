#pragma once

#include <utility>
#include <vector>

class QTableView;

// The columns of `grid` take the width of their titles and of the cells of
// the first `rows` rows, the last `rows` rows and the `rows` rows around
// `row` (the current row; none for -1). A long list is mostly seen at
// either end (its oldest records when it opens, its newest after one is
// added) and around its current row; the newest records' numbers are
// often longer than the oldest, and fitting the first rows alone would
// show them cut short.
void fitColumnsToEndsAnd(QTableView& grid, int row, int rows);

// The columns of `grid` narrower than the texts of the rows in view or than
// their titles widen to show them whole while the list has the room, from
// the left; where the room left is too little for a column, it keeps its
// width (the user scrolls) and a later, narrower one may still widen. No
// column gets narrower; a stretched last column is left the room it needs.
// Measures the rows in view only, whatever the list's length. Returns
// whether a column widened.
//
// `needs`, when given, keeps what each column needed at this measure (its
// title and the texts of the rows in view). With runs of rows given as well
// (first and last row of each), only those of the rows in view are measured
// and the others count with what `needs` kept of them: the list knows that
// nothing else changed in view since (no other row changed, came in view or
// moved).
//
// `fitting`, when given, marks the columns a fit has just made as wide as
// their titles and the texts of the rows in view: they count with their
// width and are not measured again (but a stretched last column is), and
// `needs` keeps nothing, as what they need is not known.
using RowRuns = std::vector<std::pair<int, int>>;
bool widenColumnsToRowsInView(QTableView& grid, std::vector<int>* needs = nullptr,
                              const RowRuns* changed = nullptr,
                              const std::vector<bool>* fitting = nullptr);

// A list's columns fitted as a list first shows them: to 50 rows at either
// end and around its current row. A double click on a column's edge then
// measures 100 rows, those in sight first.
void fitListColumns(QTableView& grid);
