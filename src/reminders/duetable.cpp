#include "reminders/duetable.h"

#include "core/dateformat.h"
#include "core/numberformat.h"
#include "ui/widgets/gridview.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <optional>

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
        if (!dueIcon(index.column(), text, inputsOf(index.column()), formats_)) {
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
        painter->drawPixmap(option.rect.topLeft() + QPoint(kIconLeft, kIconLeft),
                            warningIcon(option.widget).pixmap(kIconSize, kIconSize));
    }

    // A cell that may carry the icon asks room for it beside its text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (mayCarryIcon(index.column()))
            size.rwidth() += kIconLeft + kIconSize;
        return size;
    }

private:
    static bool mayCarryIcon(int column) {
        return column == reminderscan::DueDate || column == reminderscan::DueOdometer ||
               column == reminderscan::Cost;
    }

    // Today and the odometer, asked once for all the cells one paint draws
    // (the clock reads the time zone each time), and only for the columns
    // that compare with them.
    IconInputs inputsOf(int column) const {
        if (column != reminderscan::DueDate && column != reminderscan::DueOdometer)
            return {};
        if (!asked_) {
            asked_ = inputs_ ? inputs_() : IconInputs{};
            QTimer::singleShot(0, this, [this] { asked_.reset(); });
        }
        return *asked_;
    }

    // The style's warning icon, asked once of each style the list is drawn
    // in: the style looks it up in the icon theme each time it is asked.
    const QIcon& warningIcon(const QWidget* widget) const {
        const QStyle* style = widget ? widget->style() : QApplication::style();
        if (style != warningStyle_) {
            warning_ = style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, widget);
            warningStyle_ = style;
        }
        return warning_;
    }

    const FormatSettings& formats_;
    std::function<IconInputs()> inputs_;
    mutable std::optional<IconInputs> asked_;
    mutable const QStyle* warningStyle_ = nullptr;
    mutable QIcon warning_;
};

// A list filled while hidden fits its columns when it is next shown (only a
// shown list knows which rows are in view).
class FitWhenShown final : public QObject {
public:
    explicit FitWhenShown(GridView& grid) : QObject(&grid), grid_(grid) {
        grid.installEventFilter(this);
    }
    void owe() { owed_ = true; }
    void fit() {
        owed_ = false;
        // A long name takes at most a third of the list's width, so that
        // the due date and odometer stay in view beside it.
        if (grid_.model() && grid_.model()->rowCount() > 0)
            grid_.fitColumnsToContents(1, std::max(grid_.viewport()->width() / 3, 120));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &grid_ && event->type() == QEvent::Show && owed_)
            fit();
        return false;
    }

private:
    GridView& grid_;
    bool owed_ = false;
};

// Whether two lists show the same rows; none shows no rows.
bool sameRows(const DueList* a, const DueList* b) {
    if (a == b)
        return true;
    const std::size_t size = a ? a->size() : 0;
    if (size != (b ? b->size() : 0))
        return false;
    return size == 0 || *a == *b;
}

// The rows of a list, drawn as the view scrolls: a view asks only for the
// cells it shows, and a cell's text is made when it is asked for, so a list
// of thousands of items costs what its visible rows cost. The list is
// shared, not copied: a sort orders the model's own row numbers. A click on
// a title sorts by the column's text, stably, as a string grid sorts its
// items.
class DueModel final : public QAbstractTableModel {
public:
    explicit DueModel(QObject* parent) : QAbstractTableModel(parent) {
        for (const char* t : kTitles)
            titles_ << QString::fromLatin1(t);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !list_ ? 0 : static_cast<int>(list_->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : reminderscan::ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= titles_.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        return titles_[section];
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override {
        if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
            section < 0 || section >= titles_.size())
            return false;
        titles_[section] = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }
    // The column's texts are made once for the sort.
    void sort(int column, Qt::SortOrder order) override {
        if (column < 0 || column >= reminderscan::ColumnCount || rowCount() == 0)
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const std::vector<QString> texts = list_->columnTexts(column);
        if (order_.empty()) {
            order_.resize(list_->size());
            std::iota(order_.begin(), order_.end(), std::size_t{0});
        }
        if (order == Qt::AscendingOrder)
            std::stable_sort(order_.begin(), order_.end(), [&texts](std::size_t a, std::size_t b) {
                return texts[a] < texts[b];
            });
        else
            std::stable_sort(order_.begin(), order_.end(), [&texts](std::size_t a, std::size_t b) {
                return texts[b] < texts[a];
            });
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    const DueList* list() const { return list_.get(); }
    // Fits the view's columns as the rows change (setUp gives it).
    FitWhenShown* fitter = nullptr;
    // Shows `list` in its own order.
    void setList(SharedDueList list) {
        beginResetModel();
        list_ = std::move(list);
        order_.clear();
        endResetModel();
    }
    // Holds `list`, which shows what the model shows already, in place of
    // its own, so that only one of them is kept.
    void adopt(SharedDueList list) {
        if (list && list_ && list->size() == list_->size())
            list_ = std::move(list);
    }

private:
    QString cell(int row, int column) const {
        if (row < 0 || row >= rowCount() || column < 0 || column >= reminderscan::ColumnCount)
            return {};
        const auto at = static_cast<std::size_t>(row);
        return list_->cell(order_.empty() ? at : order_[at], column);
    }

    SharedDueList list_;
    // The list's row shown at each row of the model; empty: the list's order.
    std::vector<std::size_t> order_;
    QStringList titles_;
};

DueModel* dueModel(const QTableView& grid) {
    return dynamic_cast<DueModel*>(grid.model());
}

} // namespace

void setUp(GridView& grid, const FormatSettings& formats, std::function<IconInputs()> inputs) {
    auto* model = new DueModel(&grid);
    model->fitter = new FitWhenShown(grid);
    grid.setModel(model);
    grid.verticalHeader()->hide();
    grid.setColumnWidth(0, 12);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid.setSortingEnabled(true);
    grid.setItemDelegate(new DueIconDelegate(&grid, formats, std::move(inputs)));
    // One line per item, as a list of thousands reads best; the columns are
    // fitted to the rows in view (fill), not to every row of the list.
    grid.setWordWrap(false);
    grid.horizontalHeader()->setResizeContentsPrecision(0);
    grid.verticalHeader()->setResizeContentsPrecision(0);
}

void fill(GridView& grid, const SharedDueList& rows) {
    DueModel* model = dueModel(grid);
    if (!model)
        return;
    // Filled again, the grid would be laid out, fitted and drawn again for
    // nothing.
    if (grid.horizontalHeader()->sortIndicatorSection() == -1 &&
        sameRows(model->list(), rows.get())) {
        model->adopt(rows);
        return;
    }
    // The rows keep the scan's order until a title is clicked.
    grid.setSortingEnabled(false);
    model->setList(rows);
    grid.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid.setSortingEnabled(true);
    // The columns take the width of what the rows in view show; a hidden
    // list, which would measure all its rows, does so when it is shown. The
    // first column, which only marks the row, keeps its own.
    if (model->fitter) {
        if (grid.isVisible())
            model->fitter->fit();
        else
            model->fitter->owe();
    }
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
