// A list draws again what rows that came in moved and what rows changed,
// and nothing more: what the screen holds afterwards is what the list draws
// afresh.
#include "ui/widgets/gridview.h"

#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "support/gridtyping.h"
#include "support/qtprinters.h"
#include "support/screengrab.h"
#include "ui/columnfit.h"
#include "ui/datasetmodel.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QList<QStandardItem*> rowOf(const QString& text) {
    return {new QStandardItem(text), new QStandardItem(text + QStringLiteral(" b"))};
}

// The region the list's rows were painted in since it was last asked, and
// how many times they were painted.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget& rows) { rows.installEventFilter(this); }
    QRegion take() { return std::exchange(painted_, {}); }
    int paintings() const { return paintings_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_ += static_cast<QPaintEvent*>(event)->region();
            ++paintings_;
        }
        return false;
    }

private:
    QRegion painted_;
    int paintings_ = 0;
};

// The rows in sight that `region` touches, as "N-M" runs; the rows of the
// list are numbered by their place in sight.
QStringList rowsIn(const GridView& view, const QRegion& region) {
    QStringList runs;
    int first = -1;
    int last = -1;
    for (int y = 0; y < view.viewport()->height(); ++y) {
        const int row = view.rowAt(y);
        if (row < 0 || !region.intersects(QRect(0, y, view.viewport()->width(), 1)))
            continue;
        if (first >= 0 && row == last + 1) {
            last = row;
        } else if (row != last) {
            if (first >= 0)
                runs << QStringLiteral("%1-%2").arg(first).arg(last);
            first = last = row;
        }
    }
    if (first >= 0)
        runs << QStringLiteral("%1-%2").arg(first).arg(last);
    return runs;
}

// A list of 40 rows shown with rows 10 to 19 in sight, the last one in
// part.
struct RowsInSight {
    QStandardItemModel model;
    GridView view;
    RowsInSight() {
        for (int r = 0; r < 40; ++r)
            model.appendRow(rowOf(QStringLiteral("row %1").arg(r)));
        view.setModel(&model);
        view.verticalHeader()->setDefaultSectionSize(30);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(400,
                    view.horizontalHeader()->sizeHint().height() + 290 + 2 * view.frameWidth());
        view.show();
        settle();
        view.scrollTo(model.index(10, 0), QAbstractItemView::PositionAtTop);
        settle();
    }
};

} // namespace

TEST(GridView, DrawsAgainOnlyTheRowsThatCameInOrChangedAndThoseTheyMoved) {
    const struct {
        const char* what;
        std::function<void(QStandardItemModel&)> change;
        // Runs of rows, by their place in the model; "all": all in sight.
        const char* drawn;
    } cases[] = {
        {"a row comes in between those in sight",
         [](QStandardItemModel& m) { m.insertRow(13, rowOf(QStringLiteral("new"))); }, "13-19"},
        {"a row comes in above those in sight",
         [](QStandardItemModel& m) { m.insertRow(2, rowOf(QStringLiteral("new"))); }, "10-19"},
        {"a row comes in below those in sight",
         [](QStandardItemModel& m) { m.appendRow(rowOf(QStringLiteral("new"))); }, ""},
        {"a row comes in below and one in sight changes with it",
         [](QStandardItemModel& m) {
             m.appendRow(rowOf(QStringLiteral("new")));
             m.item(12, 1)->setText(QStringLiteral("changed"));
         },
         "12-12"},
        {"a row comes in between and another changes below it",
         [](QStandardItemModel& m) {
             m.insertRow(15, rowOf(QStringLiteral("new")));
             m.item(11, 0)->setText(QStringLiteral("changed"));
         },
         "11-11 15-19"},
        {"the rows are read anew",
         [](QStandardItemModel& m) {
             m.removeRow(0);
             m.insertRow(0, rowOf(QStringLiteral("new")));
         },
         "all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RowsInSight list;
        QStandardItemModel& model = list.model;
        GridView& view = list.view;
        ASSERT_EQ(view.rowAt(0), 10);
        PaintedRegion painted(*view.viewport());

        c.change(model);
        settle();
        const QString drawn = QString::fromLatin1(c.drawn);
        EXPECT_EQ(rowsIn(view, painted.take()),
                  drawn == u"all" ? rowsIn(view, QRegion(view.viewport()->rect()))
                                  : drawn.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        EXPECT_EQ(
            staleLines(*view.viewport(),
                       [&view](int y) { return QStringLiteral("row %1").arg(view.rowAt(y)); }),
            QStringList());
    }
}

// A column narrower than a text that comes into sight widens to show it
// whole, whichever way the text came: a row changed or coming in, rows
// moved into sight by one coming in above them, rows scrolled into sight.
// A text out of sight widens nothing.
TEST(GridView, WidensToATextThatComesIntoSightWhicheverWayItCame) {
    const QString wide = QStringLiteral("a text wider than the others");
    const auto setText = [](int row, const QString& text) {
        return [row, text](QStandardItemModel& m, GridView&) { m.item(row, 0)->setText(text); };
    };
    const auto scrollTo = [](int row) {
        return [row](QStandardItemModel&, GridView& v) { v.verticalScrollBar()->setValue(row); };
    };
    const struct {
        const char* what;
        // Made and drawn before the change, with rows 10 to 19 in sight.
        std::function<void(QStandardItemModel&, GridView&)> before;
        std::function<void(QStandardItemModel&, GridView&)> change;
        int wideRow; // where the wide text is after the change
        bool widens;
    } cases[] = {
        {"a row in sight changes", {}, setText(12, wide), 12, true},
        {"a row out of sight changes", {}, setText(30, wide), 30, false},
        {"a row comes in among those in sight",
         {},
         [&](QStandardItemModel& m, GridView&) { m.insertRow(14, rowOf(wide)); },
         14,
         true},
        {"a row comes in below those in sight",
         {},
         [&](QStandardItemModel& m, GridView&) { m.appendRow(rowOf(wide)); },
         40,
         false},
        {"a row coming in above moves a wide one into sight", setText(9, wide),
         [](QStandardItemModel& m, GridView&) { m.insertRow(2, rowOf(QStringLiteral("new"))); }, 10,
         true},
        {"a few rows scrolled into sight", setText(24, wide), scrollTo(16), 24, true},
        {"a few rows scrolled into sight above", setText(6, wide), scrollTo(5), 6, true},
        {"a page scrolled into sight", setText(32, wide), scrollTo(28), 32, true},
        {"scrolled, the wide row still out of sight", setText(32, wide), scrollTo(16), 32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RowsInSight list;
        QStandardItemModel& model = list.model;
        GridView& view = list.view;
        if (c.before) {
            c.before(model, view);
            // The list is drawn in between.
            view.viewport()->update();
            settle();
        }
        ASSERT_EQ(view.rowAt(0), 10);
        const int before = view.columnWidth(0);

        c.change(model, view);
        settle();
        const int needed = view.sizeHintForIndex(model.index(c.wideRow, 0)).width();
        ASSERT_LT(before, needed) << "the wide text was measured before the change";
        EXPECT_EQ(view.columnWidth(0) >= needed, c.widens)
            << "width " << view.columnWidth(0) << ", the wide text needs " << needed;
    }
}

// A list fitted to its texts, by its own fit or by a page's fit of chosen
// rows, is drawn once after it, in the new widths: a list drawn before the
// fit and again for each column's new width would draw a long list three
// times as its page opens.
TEST(GridView, IsDrawnOnceAfterItsColumnsAreFitted) {
    const struct {
        const char* what;
        std::function<void(GridView&)> fit;
    } cases[] = {
        {"its own fit", [](GridView& v) { v.fitColumnsToContents(); }},
        {"a page's fit of the rows at its ends", [](GridView& v) { fitListColumns(v); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RowsInSight list;
        GridView& view = list.view;
        list.model.item(12, 1)->setText(QStringLiteral("a text wider than its column was"));
        const int before = view.columnWidth(1);
        PaintedRegion painted(*view.viewport());

        c.fit(view);
        settle();
        EXPECT_GT(view.columnWidth(1), before);
        EXPECT_EQ(painted.paintings(), 1);
        EXPECT_EQ(
            staleLines(*view.viewport(),
                       [&view](int y) { return QStringLiteral("row %1").arg(view.rowAt(y)); }),
            QStringList());
    }
}

// A delegate that counts the cells measured, by column.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured[index.column()];
        rows.insert(index.row());
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable std::map<int, int> measured;
    mutable std::set<int> rows;
};

// The rows in sight, measured through a counting delegate.
struct CountedRows : RowsInSight {
    CountingDelegate counting;
    CountedRows() { view.setItemDelegate(&counting); }
    ~CountedRows() { view.setItemDelegate(nullptr); }
};

// A list whose rows are read anew and then fitted from a column on, or with
// a widest width, measures as it is next drawn only the columns the fit
// left (those before it and those cut to the widest width), and these
// still widen to the rows in view. The Main page's due-item list, read and
// fitted so at each visit of a vehicle, measured all its columns twice.
TEST(GridView, MeasuresAsItIsDrawnOnlyTheColumnsItsFitLeft) {
    const QString wide = QStringLiteral("a text wider than its column was");
    const struct {
        const char* what;
        int firstColumn;
        int widest;
        int precision;                    // of the rows measured; 0: those in view only
        std::vector<int> measuredAsDrawn; // columns measured again
    } cases[] = {
        {"all columns fitted", 0, 0, 1000, {}},
        {"fitted from the second column", 1, 0, 1000, {0}},
        {"fitted from the second column to the rows in view", 1, 0, 0, {0}},
        {"fitted to fewer rows than are in view", 1, 0, 3, {0, 1}},
        {"the second column cut to a widest width", 1, 40, 1000, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CountedRows list;
        GridView& view = list.view;
        CountingDelegate& counting = list.counting;
        view.verticalHeader()->setResizeContentsPrecision(c.precision);
        view.setColumnWidth(0, 30);
        settle();
        list.model.item(12, 0)->setText(wide);
        list.model.item(13, 1)->setText(QStringLiteral("a wider text"));
        emit list.model.layoutChanged(); // the rows read anew
        const int needed = view.sizeHintForIndex(list.model.index(12, 0)).width();

        view.fitColumnsToContents(c.firstColumn, c.widest);
        counting.measured.clear();
        settle();
        std::vector<int> measured;
        for (const auto& [column, cells] : counting.measured)
            measured.push_back(column);
        EXPECT_EQ(measured, c.measuredAsDrawn);
        EXPECT_GE(view.columnWidth(0), needed);
    }
}

// Rows changed apart are measured apart: the current row of the Main page's
// vehicle list moving from one vehicle to another changes the two rows, and
// measuring all rows between them took up to a quarter of a millisecond of a
// visit. A wide text in either still widens its column.
TEST(GridView, MeasuresOnlyTheRowsThatChangedWhenTheyLieApart) {
    const QString wide = QStringLiteral("a text wider than its column was");
    const struct {
        const char* what;
        std::vector<int> changed; // one change for each row, in this order
        int wideRow;
        std::set<int> measured;
    } cases[] = {
        {"two rows apart, the wide one below", {11, 18}, 18, {11, 18}},
        {"two rows apart, the wide one above", {18, 11}, 11, {11, 18}},
        {"neighbouring rows", {12, 13}, 12, {12, 13}},
        {"a row changed twice", {15, 15}, 15, {15}},
        {"more runs than are kept apart",
         {10, 12, 14, 16, 18, 11, 13, 15, 19},
         19,
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CountedRows list;
        GridView& view = list.view;
        CountingDelegate& counting = list.counting;
        view.viewport()->update();
        settle();
        const int before = view.columnWidth(0);
        counting.rows.clear();

        {
            const QSignalBlocker quiet(list.model);
            list.model.item(c.wideRow, 0)->setText(wide);
        }
        for (const int row : c.changed)
            emit list.model.dataChanged(list.model.index(row, 0), list.model.index(row, 1));
        settle();
        EXPECT_EQ(counting.rows, c.measured);
        EXPECT_GT(view.columnWidth(0), before);
        EXPECT_GE(view.columnWidth(0),
                  view.sizeHintForIndex(list.model.index(c.wideRow, 0)).width());
    }
}

// An editor open on a row of a grid edited in place stays on its record and
// keeps what is typed while other writes change the rows: a row read again
// keeps its place, and rows another write left stale are read once the
// editor has closed (reading them before would close it).
TEST(GridView, AnOpenEditorKeepsItsRecordWhileOtherWritesChangeTheRows) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N VARCHAR, M VARCHAR);"
                           "INSERT INTO T VALUES (10, 'a', ''), (20, 'b', ''), (30, 'c', '')"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T ORDER BY ID"),
               QStringLiteral("T"), {.locateByKey = true});
    ds.open(db);
    FormatSettings fs;
    GridView view;
    auto* model = new DatasetModel(ds, fs, &view);
    model->setCellEditor(
        [&](const DatasetModel::CellEdit& e) {
            ds.setRecNo(e.row + 1);
            ds.edit();
            ds.setValue(e.field, Value(e.value.toString()));
            ds.post();
            ds.applyUpdates(db);
            return true;
        },
        {QStringLiteral("N")});
    view.setModel(model);
    view.resize(400, 300);
    view.show();
    settle();

    const QModelIndex at = model->index(1, 1);
    view.setCurrentIndex(at);
    view.edit(at);
    settle();
    QLineEdit* editor = gridtyping::openEditor(view);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed"));

    db.exec(QStringLiteral("UPDATE T SET M = 'x' WHERE ID = 20"));
    ASSERT_TRUE(ds.refreshRows(u"ID", {Value(20)}, {{QStringLiteral("ID")}}));
    db.exec(QStringLiteral("INSERT INTO T VALUES (40, 'd', '')"));
    ASSERT_TRUE(ds.stale());
    ds.announceStale();
    settle();
    EXPECT_EQ(model->rowCount(), 3) << "read while the user types";
    ASSERT_EQ(gridtyping::openEditor(view), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("typed"));

    gridtyping::key(editor, Qt::Key_Return);
    settle();
    Statement st = db.prepare(QStringLiteral("SELECT N || M FROM T WHERE ID = 20"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("typedx"));
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("typed"));
}
