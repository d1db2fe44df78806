#include "ui/columnfit.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <vector>

void fitColumnsToEndsAnd(QTableView& grid, int row, int rows) {
    const QAbstractItemModel* model = grid.model();
    if (!model || rows <= 0)
        return;
    const QModelIndex root = grid.rootIndex();
    const int count = model->rowCount(root);
    std::vector<int> measured;
    const auto measure = [&](int from, int to) {
        for (int r = std::max(0, from); r < std::min(count, to); ++r)
            if (!grid.isRowHidden(r))
                measured.push_back(r);
    };
    measure(0, rows);
    measure(count - rows, count);
    if (row >= 0)
        measure(row - rows / 2, row - rows / 2 + rows);
    std::sort(measured.begin(), measured.end());
    measured.erase(std::unique(measured.begin(), measured.end()), measured.end());

    QHeaderView& titles = *grid.horizontalHeader();
    // A cell's width leaves room for the grid line beside it.
    const int line = grid.showGrid() ? 1 : 0;
    for (int column = 0; column < model->columnCount(root); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        int width = 0;
        for (const int r : measured)
            width = std::max(width, grid.sizeHintForIndex(model->index(r, column, root)).width());
        width = std::max(width + line, titles.sectionSizeHint(column));
        grid.setColumnWidth(column, std::clamp(width, titles.minimumSectionSize(),
                                               titles.maximumSectionSize()));
    }
}

namespace {

// The rows whose contents decide a column's fitted width: half as many at
// either end of the list and around its current row.
constexpr int kFittedRows = 100;

} // namespace

void fitListColumns(QTableView& grid) {
    grid.horizontalHeader()->setResizeContentsPrecision(kFittedRows);
    fitColumnsToEndsAnd(grid, grid.currentIndex().row(), kFittedRows / 2);
}
