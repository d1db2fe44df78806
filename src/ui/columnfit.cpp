#include "ui/columnfit.h"

#include "ui/widgets/gridview.h"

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
    const auto fit = [&] {
        for (int column = 0; column < model->columnCount(root); ++column) {
            if (grid.isColumnHidden(column))
                continue;
            int width = 0;
            for (const int r : measured)
                width =
                    std::max(width, grid.sizeHintForIndex(model->index(r, column, root)).width());
            width = std::max(width + line, titles.sectionSizeHint(column));
            grid.setColumnWidth(column, std::clamp(width, titles.minimumSectionSize(),
                                                   titles.maximumSectionSize()));
        }
    };
    // The program's lists follow all the new widths at once.
    if (auto* list = qobject_cast<GridView*>(&grid))
        list->fitColumns(fit);
    else
        fit();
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

bool widenColumnsToRowsInView(QTableView& grid, std::vector<int>* needs, const RowRuns* changed,
                              const std::vector<bool>* fitting) {
    const QAbstractItemModel* model = grid.model();
    const int room = grid.viewport()->width();
    if (!model || room <= 0)
        return false;
    const QModelIndex root = grid.rootIndex();
    const int columns = model->columnCount(root);
    const int rows = model->rowCount(root);
    // The rows in view; none in an empty list.
    const int first = rows > 0 ? std::max(grid.rowAt(0), 0) : 0;
    int last = grid.rowAt(grid.viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    // Only some of them changed: the others need what they needed.
    const bool some = !fitting && needs && changed && !changed->empty() &&
                      static_cast<int>(needs->size()) == columns;
    std::vector<int> measured;
    for (int r = first; r <= last; ++r) {
        const bool wanted = !some || std::any_of(changed->begin(), changed->end(), [r](auto run) {
            return run.first <= r && r <= run.second;
        });
        if (wanted && !grid.isRowHidden(r))
            measured.push_back(r);
    }

    QHeaderView& titles = *grid.horizontalHeader();
    int stretched = -1; // the last shown column, when it takes the room left
    for (int c = columns - 1; titles.stretchLastSection() && c >= 0 && stretched < 0; --c)
        if (!grid.isColumnHidden(c))
            stretched = c;
    // A cell's width leaves room for the grid line beside it.
    const int line = grid.showGrid() ? 1 : 0;
    std::vector<int> widths(static_cast<std::size_t>(std::max(columns, 0)), 0);
    std::vector<int> kept(widths.size(), 0);
    int total = 0;
    bool wider = false;
    for (int c = 0; c < columns; ++c) {
        if (grid.isColumnHidden(c))
            continue;
        const bool fits =
            fitting && c != stretched && c < static_cast<int>(fitting->size()) && (*fitting)[c];
        int needed = 0;
        if (fits)
            needed = titles.sectionSize(c);
        else if (some)
            needed = (*needs)[static_cast<std::size_t>(c)];
        else if (!model->headerData(c, Qt::Horizontal).toString().isEmpty())
            needed = titles.sectionSizeHint(c);
        for (std::size_t i = 0; !fits && i < measured.size(); ++i) {
            const QModelIndex cell = model->index(measured[i], c, root);
            if (!cell.data().toString().isEmpty())
                needed = std::max(needed, grid.sizeHintForIndex(cell).width() + line);
        }
        needed = std::min(needed, titles.maximumSectionSize());
        if (needs)
            kept[static_cast<std::size_t>(c)] = needed;
        const int now = titles.sectionSize(c);
        if (c == stretched) {
            total += needed;
            continue;
        }
        widths[static_cast<std::size_t>(c)] = std::max(now, needed);
        wider = wider || needed > now;
        total += widths[static_cast<std::size_t>(c)];
    }
    if (needs && fitting)
        needs->clear();
    else if (needs)
        *needs = std::move(kept);
    if (!wider)
        return false;
    // The room left beside the columns as they are goes to the cut ones,
    // from the left, each only when all it needs fits: a column half
    // widened would still be cut.
    int spare = room - total;
    for (int c = 0; c < columns; ++c) {
        if (c != stretched && !grid.isColumnHidden(c))
            spare += widths[static_cast<std::size_t>(c)] - titles.sectionSize(c);
    }
    bool widened = false;
    for (int c = 0; c < columns; ++c) {
        const int extra = widths[static_cast<std::size_t>(c)] - titles.sectionSize(c);
        if (c == stretched || grid.isColumnHidden(c) || extra <= 0 || extra > spare)
            continue;
        titles.resizeSection(c, widths[static_cast<std::size_t>(c)]);
        spare -= extra;
        widened = true;
    }
    return widened;
}
