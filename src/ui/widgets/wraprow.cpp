/*
 * Places items from left to right and breaks into further rows when the width runs out. arrange()
 * does the work for both measuring and placing, so heightForWidth and setGeometry agree on the
 * rows. stretchAt_ splits items_ in two: the items before it wrap one by one, those from it on
 * stay together at the right end. Each change of items_ must keep that index in step and
 * invalidate the layout.
 */
#include "ui/widgets/wraprow.h"

#include <QSpacerItem>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <vector>

WrapRow::WrapRow(QWidget* parent) : QLayout(parent) {}

// The layout owns its items, and takeAt hands them over one at a time until it returns null.
WrapRow::~WrapRow() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapRow::addLayout(QLayout* layout) {
    addChildLayout(layout);
    addItem(layout);
}

void WrapRow::addSpacing(int width) {
    addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

void WrapRow::addStretch() {
    stretchAt_ = count();
}

void WrapRow::insertWidget(int index, QWidget* widget) {
    addChildWidget(widget);
    const int at = std::clamp(index, 0, count());
    items_.insert(at, new QWidgetItem(widget));
    // With stretchAt_ at 2, an insertion at 1 moves it to 3. An insertion at 2 leaves it alone,
    // and the new widget becomes the first of the right-hand group.
    if (stretchAt_ >= 0 && at < stretchAt_)
        ++stretchAt_;
    invalidate();
}

bool WrapRow::replace(QWidget* from, QWidget* to) {
    const int at = indexOf(from);
    if (at < 0)
        return false;
    addChildWidget(to);
    // Deleting the item leaves the widget `from` alive, so it remains the caller's to hide or
    // delete. The index stays the same, so stretchAt_ still holds.
    delete items_.at(at);
    items_[at] = new QWidgetItem(to);
    invalidate();
    return true;
}

void WrapRow::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* WrapRow::itemAt(int index) const {
    return index >= 0 && index < count() ? items_.at(index) : nullptr;
}

QLayoutItem* WrapRow::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    // Must follow the same bounds check as the removal. Taking item 0 with stretchAt_ at 2 gives
    // 1; taking item 2 itself leaves 2, where the next item moves up.
    if (stretchAt_ > index)
        --stretchAt_;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

// One distance serves both between items and between rows.
int WrapRow::gap() const {
    if (spacing() >= 0)
        return spacing();
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner)
                 : 6;
}

int WrapRow::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

// The preferred size is that of a single unbroken row.
QSize WrapRow::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? gap() : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

// Takes the largest single minimum, not the sum, because items can wrap: minimum widths of 80 and
// 120 give 120 plus margins.
QSize WrapRow::minimumSize() const {
    QSize least;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty())
            least = least.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void WrapRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const int height = arrange(rect, true);
    // The rows taken at this width are the least height of the bar, so the
    // page below it moves down instead of being overlapped.
    if (QWidget* bar = parentWidget();
        bar && bar->layout() == this && bar->minimumHeight() != height)
        bar->setMinimumHeight(height);
}

int WrapRow::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int space = gap();
    struct Placed {
        QLayoutItem* item;
        QSize size;
    };
    // The rows, each a list of items at their widths: those before the
    // stretch from the left, those after it kept together at the right.
    std::vector<std::vector<Placed>> rows(1);
    int used = 0;
    const auto place = [&](QLayoutItem* item) {
        if (item->isEmpty())
            return;
        QSize size = item->sizeHint().expandedTo(item->minimumSize());
        // Narrows an item to the area but not below its own minimum. In an area of 300, a hint of
        // 400 becomes 300, or 350 if that is the minimum.
        size.setWidth(std::min(size.width(), std::max(area.width(), item->minimumSize().width())));
        // In an area of 200 with a gap of 6, widths 80 and 80 use 166; a third of 50 would reach
        // 222 and opens a new row. An empty row takes its item whatever the width.
        if (!rows.back().empty() && used + space + size.width() > area.width()) {
            rows.emplace_back();
            used = 0;
        }
        used += (rows.back().empty() ? 0 : space) + size.width();
        rows.back().push_back({item, size});
    };
    const int split = stretchAt_ < 0 ? count() : stretchAt_;
    for (int i = 0; i < split; ++i)
        place(items_.at(i));
    std::vector<Placed> tail;
    int tailWidth = 0;
    for (int i = split; i < count(); ++i) {
        QLayoutItem* item = items_.at(i);
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().expandedTo(item->minimumSize());
        tailWidth += (tail.empty() ? 0 : space) + size.width();
        tail.push_back({item, size});
    }
    // The group after the stretch moves down as a whole, leaving a last row that holds nothing
    // else.
    if (!tail.empty() && !rows.back().empty() && used + space + tailWidth > area.width())
        rows.emplace_back();

    int y = area.top();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool last = r + 1 == rows.size();
        int height = 0;
        for (const Placed& p : rows[r])
            height = std::max(height, p.size.height());
        if (last)
            for (const Placed& p : tail)
                height = std::max(height, p.size.height());
        if (apply) {
            int x = area.left();
            for (const Placed& p : rows[r]) {
                p.item->setGeometry(QRect(QPoint(x, y + (height - p.size.height()) / 2), p.size));
                x += p.size.width() + space;
            }
            if (last) {
                // QRect::right() is left + width - 1, hence the 1: an area of 200 from 0 puts a
                // group of 60 at 140. The maximum keeps it clear of the items to its left.
                x = std::max(x, area.right() + 1 - tailWidth);
                for (const Placed& p : tail) {
                    p.item->setGeometry(
                        QRect(QPoint(x, y + (height - p.size.height()) / 2), p.size));
                    x += p.size.width() + space;
                }
            }
        }
        y += height + (last ? 0 : space);
    }
    const QMargins m = contentsMargins();
    // The height of `rect` plays no part, so heightForWidth can pass 0. With no items, only the
    // margins remain.
    return y - area.top() + m.top() + m.bottom();
}
