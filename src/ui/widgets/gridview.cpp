#include "ui/widgets/gridview.h"

#include "ui/columnfit.h"
#include "ui/datasetmodel.h"

#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QRegion>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <utility>

namespace {

// The height of the titles' line, whether or not the grid has columns yet:
// a grid is given its rows before its model.
int titlesHeight(const QHeaderView& header) {
    if (header.isHidden())
        return 0;
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = QStringLiteral("Ag");
    const int line = header.style()
                         ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header)
                         .height();
    return std::max(line, header.sizeHint().height());
}

} // namespace

int heightForRows(const QAbstractItemView& grid, int rows) {
    int row = grid.fontMetrics().height() + 6;
    int header = 0;
    if (const auto* table = qobject_cast<const QTableView*>(&grid)) {
        row = std::max(row, table->verticalHeader()->defaultSectionSize());
        header = titlesHeight(*table->horizontalHeader());
    }
    const int bar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    return header + rows * row + bar + 2 * grid.frameWidth();
}

GridView::GridView(QWidget* parent) : QTableView(parent) {
    // A column the user widened, narrowed, hid or showed needs what it
    // needs anew. The list's own fits and widenings are made quietly.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { needs_.clear(); });
}

QSize GridView::minimumSizeHint() const {
    QSize least = QTableView::minimumSizeHint();
    least.setHeight(std::max(least.height(), heightForRows(*this, 2)));
    return least;
}

void GridView::setModel(QAbstractItemModel* model) {
    for (const QMetaObject::Connection& c : followed_)
        disconnect(c);
    followed_.clear();
    noteOther();
    QTableView::setModel(model);
    if (!model)
        return;
    using M = QAbstractItemModel;
    // Rows are noted before they come in: the layout they lead to, made on
    // the way or later, knows them.
    followed_.push_back(connect(model, &M::rowsAboutToBeInserted, this,
                                [this](const QModelIndex& parent, int first, int last) {
                                    if (parent.isValid()) {
                                        noteOther();
                                        widenAll();
                                        return;
                                    }
                                    noteAdded(first);
                                    // Rows that come in above those in view
                                    // move rows not measured yet into view.
                                    const int top = rowAt(0);
                                    if (top < 0 || first <= top)
                                        widenAll();
                                    else
                                        widenRows(first, last);
                                }));
    followed_.push_back(connect(model, &M::dataChanged, this,
                                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                    noteChanged(topLeft.row(), bottomRight.row());
                                }));
    const auto other = [this] { noteOther(); };
    for (auto signal :
         {&M::rowsAboutToBeRemoved, &M::columnsAboutToBeInserted, &M::columnsAboutToBeRemoved})
        followed_.push_back(connect(model, signal, this, other));
    followed_.push_back(connect(model, &M::modelAboutToBeReset, this, other));
    followed_.push_back(connect(model, &M::rowsAboutToBeMoved, this, other));
    followed_.push_back(connect(model, &M::columnsAboutToBeMoved, this, other));
    followed_.push_back(connect(model, &M::layoutAboutToBeChanged, this, other));
    // What the rows in view show may have changed.
    const auto widen = [this] { widenAll(); };
    followed_.push_back(connect(model, &M::modelReset, this, widen));
    followed_.push_back(connect(model, &M::layoutChanged, this, widen));
    followed_.push_back(connect(model, &M::rowsRemoved, this, widen));
    followed_.push_back(connect(model, &M::columnsInserted, this, widen));
    followed_.push_back(connect(model, &M::columnsRemoved, this, widen));
    followed_.push_back(connect(model, &M::columnsMoved, this, widen));
    followed_.push_back(connect(model, &M::rowsMoved, this, widen));
    followed_.push_back(connect(model, &M::headerDataChanged, this, widen));
    followed_.push_back(connect(model, &M::dataChanged, this,
                                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                    if (topLeft.parent().isValid())
                                        widenAll();
                                    else
                                        widenRows(topLeft.row(), bottomRight.row());
                                }));
    widenAll();
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool handled = QTableView::edit(index, trigger, event);
    if (state() == EditingState)
        setProperty(DatasetModel::kEditingCell, true);
    return handled;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    setProperty(DatasetModel::kEditingCell, false);
    QTableView::closeEditor(editor, hint);
    // Tab and Enter may have opened the next cell's editor on the way.
    if (state() == EditingState)
        setProperty(DatasetModel::kEditingCell, true);
    else if (auto* followed = qobject_cast<DatasetModel*>(model()))
        followed->editorClosed();
}

void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
    const QModelIndex typed = currentIndex();
    if (state() != EditingState || !typed.isValid() || typed.row() < topLeft.row() ||
        typed.row() > bottomRight.row() || typed.column() < topLeft.column() ||
        typed.column() > bottomRight.column()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The parts of the range around the cell being typed into.
    const auto part = [&](int top, int left, int bottom, int right) {
        if (top <= bottom && left <= right)
            QTableView::dataChanged(model()->index(top, left), model()->index(bottom, right),
                                    roles);
    };
    part(topLeft.row(), topLeft.column(), typed.row() - 1, bottomRight.column());
    part(typed.row(), topLeft.column(), typed.row(), typed.column() - 1);
    part(typed.row(), typed.column() + 1, typed.row(), bottomRight.column());
    part(typed.row() + 1, topLeft.column(), bottomRight.row(), bottomRight.column());
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    executeDelayedItemsLayout();
    QTableView::scrollTo(index, hint);
}

void GridView::fitColumnsToContents(int firstColumn, int widest) {
    executeDelayedItemsLayout();
    std::vector<bool> fitted;
    {
        QHeaderView* header = horizontalHeader();
        const QSignalBlocker quiet(header);
        if (firstColumn <= 0) {
            resizeColumnsToContents();
        } else {
            const int columns = model() ? model()->columnCount(rootIndex()) : 0;
            for (int c = firstColumn; c < columns; ++c)
                resizeColumnToContents(c);
        }
        if (measuresRowsInView())
            fitted.assign(static_cast<std::size_t>(header->count()), false);
        for (int c = std::max(firstColumn, 0); c < header->count(); ++c) {
            const bool cut = widest > 0 && header->sectionSize(c) > widest;
            if (cut)
                header->resizeSection(c, widest);
            if (!fitted.empty())
                fitted[static_cast<std::size_t>(c)] = !cut;
        }
    }
    // A column kept or cut to `widest` may still widen as the list is drawn;
    // the others fit the rows in view already.
    followFit(firstColumn <= 0 && widest <= 0);
    fitting_ = std::move(fitted);
}

// The table view measures a column's rows in view first, then others up to
// its precision (0: the rows in view only; -1: all rows): all rows in view
// unless the precision is below their number. Hidden, the view measures its
// first rows instead.
bool GridView::measuresRowsInView() const {
    if (!isVisible() || !model())
        return false;
    const int precision = verticalHeader()->resizeContentsPrecision();
    const int top = std::max(rowAt(0), 0);
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = model()->rowCount(rootIndex()) - 1;
    return precision <= 0 || precision > bottom - top;
}

// `measuredAll`: every column now fits the rows in view (the fit measured
// those first) and its title, and measuring them again before the next
// drawing would find nothing to widen.
void GridView::followFit(bool measuredAll) {
    needs_.clear();
    if (measuredAll)
        widenDue_ = false;
    updateGeometries();
    viewport()->update();
}

void GridView::textsChanged() {
    widenAll();
    viewport()->update();
}

void GridView::widenAll() {
    widenDue_ = true;
    widenRuns_.clear();
    fitting_.clear();
}

// Runs apart stay apart: the current row moving down a list changes the row
// it leaves and the row it comes to, not those between. Many runs are
// measured as the one run from the first to the last.
void GridView::widenRows(int first, int last) {
    constexpr std::size_t kMostRuns = 8;
    fitting_.clear();
    if (!widenDue_) {
        widenDue_ = true;
        widenRuns_ = {{first, last}};
        return;
    }
    const auto within = [first, last](const auto& run) {
        return run.first <= first && last <= run.second;
    };
    // Empty: all rows in view are measured.
    if (widenRuns_.empty() || std::any_of(widenRuns_.begin(), widenRuns_.end(), within))
        return;
    widenRuns_.emplace_back(first, last);
    if (widenRuns_.size() > kMostRuns) {
        int low = first;
        int high = last;
        for (const auto& [from, to] : widenRuns_) {
            low = std::min(low, from);
            high = std::max(high, to);
        }
        widenRuns_ = {{low, high}};
    }
}

// The columns are widened before the list is drawn, so that this drawing
// draws them in their new widths: the list is not drawn again for it (the
// table view would, following each width), except the part this drawing
// leaves out.
void GridView::paintEvent(QPaintEvent* event) {
    if (std::exchange(widenDue_, false)) {
        bool widened = false;
        {
            const QSignalBlocker quiet(horizontalHeader());
            const std::vector<bool> fitting = std::exchange(fitting_, {});
            const RowRuns changed = std::exchange(widenRuns_, {});
            widened = widenColumnsToRowsInView(*this, &needs_, &changed,
                                               fitting.empty() ? nullptr : &fitting);
        }
        if (widened) {
            updateGeometries();
            if (!event->region().contains(viewport()->rect()))
                viewport()->update();
        }
    }
    QTableView::paintEvent(event);
}

void GridView::resizeEvent(QResizeEvent* event) {
    widenAll();
    QTableView::resizeEvent(event);
}

// Only the rows that came into view are measured: those that stay in view
// were measured before.
void GridView::scrollContentsBy(int dx, int dy) {
    const auto inView = [this] {
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        const int bottom = rowAt(viewport()->height() - 1);
        return std::pair{rowAt(0), bottom < 0 ? rows - 1 : bottom};
    };
    const auto [oldTop, oldBottom] = inView();
    QTableView::scrollContentsBy(dx, dy);
    if (dy == 0)
        return;
    const auto [top, bottom] = inView();
    if (oldTop < 0 || top < 0 || bottom < oldTop || top > oldBottom) {
        widenAll();
        return;
    }
    if (top < oldTop)
        widenRows(top, oldTop - 1);
    if (bottom > oldBottom)
        widenRows(oldBottom + 1, bottom);
}

void GridView::noteAdded(int first) {
    if (since_.addedFrom < 0) {
        // A layout still owed to an earlier change is made first, drawing
        // all; what is noted from here on is what the rows coming in moved.
        executeDelayedItemsLayout();
        since_ = {};
    }
    since_.addedFrom = since_.addedFrom < 0 ? first : std::min(since_.addedFrom, first);
}

void GridView::noteChanged(int first, int last) {
    // Without rows added the view draws a change itself.
    if (since_.addedFrom >= 0 && !since_.other)
        since_.changed.emplace_back(first, last);
}

void GridView::noteOther() {
    since_.other = true;
}

bool GridView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::Polish:
        noteOther();
        widenAll();
        break;
    case QEvent::Show:
        widenAll();
        break;
    default:
        break;
    }
    return QTableView::event(event);
}

// The rows from the first one added down to the bottom (they all moved
// down), and the rows changed.
QRegion GridView::regionOf(const Since& since) const {
    const QRect area = viewport()->rect();
    QRegion region;
    const auto rows = [&](int first, int last) {
        const int top = std::max(rowViewportPosition(first), area.top());
        const int bottom =
            last < 0 ? area.bottom()
                     : std::min(rowViewportPosition(last) + rowHeight(last) - 1, area.bottom());
        if (bottom >= top)
            region += QRect(QPoint(area.left(), top), QPoint(area.right(), bottom));
    };
    if (since.addedFrom >= 0)
        rows(since.addedFrom, -1);
    for (const auto& [first, last] : since.changed) {
        if (first >= 0 && last < model()->rowCount(rootIndex()))
            rows(first, last);
    }
    return region;
}

// Lays the view out as the table view does, without drawing all of it
// again when only rows came in or changed.
void GridView::doItemsLayout() {
    const Since since = std::exchange(since_, {});
    if (since.other || since.addedFrom < 0 || !model()) {
        QTableView::doItemsLayout();
        return;
    }
    const int horizontal = horizontalOffset();
    const int vertical = verticalOffset();
    const QRect area = viewport()->geometry();
    updateGeometries();
    if (horizontal != horizontalOffset() || area != viewport()->geometry()) {
        viewport()->update();
        return;
    }
    // At the end of its range the list may move its rows by part of a row:
    // what is drawn moves with them.
    if (vertical != verticalOffset()) {
        viewport()->scroll(0, vertical - verticalOffset());
        widenAll();
    }
    viewport()->update(regionOf(since));
}
