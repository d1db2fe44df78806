#pragma once

#include "ui/gridcolours.h"

class AppContext;
class QTableView;

// The colours of the result grids of the SQL page and the Search page. Their
// rows are no records of a page's dataset, so the rules look only at where a
// cell is: the SQL grid shows its current cell in red, the search grid its
// current row in the selected-row style.
inline constexpr GridColourRule kSqlResultColours{"DBGrid5", nullptr,
                                                  GridColourKind::CurrentCellRed};
inline constexpr GridColourRule kSearchResultColours{"DBGrid72", nullptr,
                                                     GridColourKind::SelectedRowOnly};

// Paints `grid`'s cells by `rule` from the grid's current cell; call again
// after the grid is given a new model.
void styleResultGrid(QTableView& grid, const GridColourRule& rule);
