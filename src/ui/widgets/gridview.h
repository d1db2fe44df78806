#pragma once

#include "ui/columnfit.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

#include <utility>
#include <vector>

// The program's list of records. When its model adds rows or changes some
// of them, and nothing else moved, it draws again only those rows and, where
// rows came in between others, the rows below them. The table view it builds
// on lays itself out after an added row and then draws all it shows: a save
// that adds one fill-up to a list of years drew the whole list anew.
//
// Whatever it shows next (other rows, rows read again, another font, the
// rows further down), a column narrower than the texts of the rows in view
// widens to show them whole as the list is next drawn, as long as the list
// has the width for all its columns (see widenColumnsToRowsInView).
// The height `grid` takes to show its titles' line and `rows` rows under it
// in its font and style, with a scroll bar below them, whether or not it has
// columns yet.
int heightForRows(const QAbstractItemView& grid, int rows);

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // Never lower than its titles and two rows, whatever the font: a list
    // that shows one row or none is no list.
    QSize minimumSizeHint() const override;

    void setModel(QAbstractItemModel* model) override;
    using QTableView::edit;
    // Rows that came in are laid out first: the table view would scroll
    // within the range it had before them, short of a new last row.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The list laid out for its rows and its columns fitted to their titles
    // and cells now, so that the window's next drawing draws it once. Left
    // to the table view's own timers, the layout that new rows owe and the
    // following of each column's new width came after that drawing, and
    // each drew the list again. Whoever follows the titles' sizes is not
    // told of this fit. The columns before `firstColumn` keep their widths;
    // with `widest` set, no column is made wider than that.
    void fitColumnsToContents(int firstColumn = 0, int widest = 0);
    // The same for a fit of the caller's own (`fit` sets the columns'
    // widths): the list follows the new widths once, before it is next
    // drawn, instead of after each width. The rows in view are measured
    // again as it is drawn.
    template <typename Fit> void fitColumns(Fit fit) {
        executeDelayedItemsLayout();
        {
            const QSignalBlocker quiet(horizontalHeader());
            fit();
        }
        widenAll();
        followFit(false);
    }
    // The texts its cells or titles show changed without its model telling
    // (another date format, another language): see below.
    void textsChanged();

protected:
    // An open cell editor is marked on the view for its model (see
    // DatasetModel::kEditingCell), which reads nothing anew meanwhile.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // A change of the rows does not put the model's value back into the
    // cell the user is typing into.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void doItemsLayout() override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void followFit(bool measuredAll);
    // What the model said since the last layout.
    struct Since {
        int addedFrom = -1;                       // the first row added, or -1
        std::vector<std::pair<int, int>> changed; // rows changed since, first to last
        bool other = false;                       // anything else: all is drawn
    };
    void noteAdded(int first);
    void noteChanged(int first, int last);
    void noteOther();
    QRegion regionOf(const Since& since) const;

    // The rows in view are measured before the next drawing: all of them,
    // or only rows `first` to `last` of them (and other runs so noted) when
    // nothing else in view changed since the last measure.
    void widenAll();
    void widenRows(int first, int last);
    bool measuresRowsInView() const;

    Since since_;
    bool widenDue_ = true;
    RowRuns widenRuns_; // empty: all rows in view
    // What each column needed at the last measure; empty when unknown.
    std::vector<int> needs_;
    // The columns the last fit made as wide as the rows in view need, until
    // the list is next drawn or what is in view changes; empty: none known.
    std::vector<bool> fitting_;
    std::vector<QMetaObject::Connection> followed_;
};
