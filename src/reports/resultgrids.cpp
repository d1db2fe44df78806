#include "reports/resultgrids.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

QColor qColour(GridColour colour) {
    return QColor::fromRgb(toRgb(colour));
}

// Draws the colours the rule gives the cell instead of the view's own
// selection colours.
class PositionColoursDelegate final : public QStyledItemDelegate {
public:
    PositionColoursDelegate(QTableView& grid, const GridColourRule& rule)
        : QStyledItemDelegate(&grid), grid_(grid), rule_(rule) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QModelIndex current = grid_.currentIndex();
        CellPosition position;
        position.rowSelected = current.isValid() && current.row() == index.row();
        position.cellSelected = current.isValid() && current == index;
        position.inSelectedColumn = current.isValid() && current.column() == index.column();
        const CellStyle style = preparePositionCell(rule_, position);
        if (style.background && !isSystemColour(*style.background)) {
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = qColour(*style.background);
        }
        if (style.text && !isSystemColour(*style.text)) {
            option->palette.setColor(QPalette::Text, qColour(*style.text));
            option->palette.setColor(QPalette::HighlightedText, qColour(*style.text));
        }
        if (style.bold)
            option->font.setBold(true);
    }

private:
    QTableView& grid_;
    const GridColourRule& rule_;
};

} // namespace

void styleResultGrid(QTableView& grid, const GridColourRule& rule) {
    if (!dynamic_cast<PositionColoursDelegate*>(grid.itemDelegate()))
        grid.setItemDelegate(new PositionColoursDelegate(grid, rule));
    // A row's style follows the current cell: the whole row is drawn again.
    // The selection model is new with every model the grid is given.
    if (QItemSelectionModel* selection = grid.selectionModel()) {
        QObject::connect(selection, &QItemSelectionModel::currentChanged, &grid,
                         [&grid] { grid.viewport()->update(); });
    }
}
