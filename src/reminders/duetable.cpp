#include "reminders/duetable.h"

#include "core/dateformat.h"
#include "core/numberformat.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace duetable {

namespace {

const char* const kTitles[] = {"",     "Record ID", "Module",       "Vehicle", "Person",
                               "Name", "Due date",  "Due odometer", "Cost",    "Quantity"};

constexpr int kIconLeft = 6;
constexpr int kIconSize = 12;

// Draws the cell, then the due icon 6 pixels right of and below its top
// left corner.
class DueIconDelegate final : public QStyledItemDelegate {
public:
    DueIconDelegate(QObject* parent, const FormatSettings& formats,
                    std::function<IconInputs()> inputs)
        : QStyledItemDelegate(parent), formats_(formats), inputs_(std::move(inputs)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString text = index.data().toString();
        if (!dueIcon(index.column(), text, inputs_ ? inputs_() : IconInputs{}, formats_)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The text moves right of the icon, so the icon hides none of it.
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(option.rect.left() + kIconLeft + kIconSize);
        painter->fillRect(option.rect, (option.state & QStyle::State_Selected)
                                           ? option.palette.highlight()
                                           : option.palette.base());
        QStyledItemDelegate::paint(painter, shifted, index);
        const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        painter->drawPixmap(option.rect.topLeft() + QPoint(kIconLeft, kIconLeft),
                            icon.pixmap(kIconSize, kIconSize));
    }

private:
    const FormatSettings& formats_;
    std::function<IconInputs()> inputs_;
};

} // namespace

void setUp(QTableWidget& grid, const FormatSettings& formats, std::function<IconInputs()> inputs) {
    grid.setColumnCount(reminderscan::ColumnCount);
    QStringList titles;
    for (const char* t : kTitles)
        titles << QString::fromLatin1(t);
    grid.setHorizontalHeaderLabels(titles);
    grid.verticalHeader()->hide();
    grid.setColumnWidth(0, 12);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid.setSortingEnabled(true);
    grid.setItemDelegate(new DueIconDelegate(&grid, formats, std::move(inputs)));
}

namespace {

// The grid shows these rows already, in the scan's order.
bool showsRows(const QTableWidget& grid, const std::vector<reminderscan::Row>& rows) {
    if (!grid.isSortingEnabled() || grid.horizontalHeader()->sortIndicatorSection() != -1 ||
        grid.rowCount() != static_cast<int>(rows.size()))
        return false;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < reminderscan::ColumnCount; ++c) {
            const QTableWidgetItem* item = grid.item(r, c);
            if (!item || item->text() != rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                return false;
        }
    }
    return true;
}

} // namespace

void fill(QTableWidget& grid, const std::vector<reminderscan::Row>& rows) {
    // Filled again, the grid would be laid out and drawn again for nothing.
    if (showsRows(grid, rows))
        return;
    grid.setSortingEnabled(false);
    grid.clearContents();
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < reminderscan::ColumnCount; ++c)
            grid.setItem(r, c,
                         new QTableWidgetItem(
                             rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    }
    // The rows keep the scan's order until a title is clicked.
    grid.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid.setSortingEnabled(true);
}

bool dueIcon(int column, const QString& text, const IconInputs& inputs,
             const FormatSettings& formats) {
    switch (column) {
    case reminderscan::DueDate: {
        QDate date;
        return TryStrToDate(text, date, formats, inputs.today) && date <= inputs.today;
    }
    case reminderscan::DueOdometer: {
        double value = 0, current = 0;
        return !text.isEmpty() && !inputs.currentOdometer.isEmpty() &&
               TryStrToFloat(text, value, formats) &&
               TryStrToFloat(inputs.currentOdometer, current, formats) && value <= current;
    }
    case reminderscan::Cost:
        return !text.isEmpty();
    default:
        return false;
    }
}

} // namespace duetable
