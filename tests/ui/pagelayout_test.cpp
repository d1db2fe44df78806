#include "ui/widgets/pagelayout.h"

#include "support/qtprinters.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// A page as the record pages build it: a tab widget of two forms (a tall
// one of 20 rows and a short one) above a grid of 30 rows.
class PageLayoutTest : public ::testing::Test {
protected:
    PageLayoutTest() {
        auto* column = new QVBoxLayout(&page);
        tabs = new QTabWidget(&page);
        tall = new QWidget(tabs);
        tall->setObjectName(QStringLiteral("tall"));
        auto* form = new QFormLayout(tall);
        for (int i = 0; i < 20; ++i) {
            last = new QLineEdit(tall);
            form->addRow(QStringLiteral("Row %1").arg(i), last);
        }
        tabs->addTab(tall, QStringLiteral("Tall"));
        auto* shortForm = new QWidget(tabs);
        (new QFormLayout(shortForm))->addRow(QStringLiteral("One"), new QLineEdit(shortForm));
        tabs->addTab(shortForm, QStringLiteral("Short"));
        tabs->setTabToolTip(1, QStringLiteral("tip"));
        tabs->setCurrentIndex(1);
        pagelayout::addForm(column, tabs);

        model.setRowCount(30);
        model.setColumnCount(3);
        grid = new QTableView(&page);
        grid->setModel(&model);
        pagelayout::addGrid(column, grid);
    }

    QScrollArea* tallArea() const { return qobject_cast<QScrollArea*>(tabs->widget(0)); }

    int rowsShown() const {
        return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
    }

    QWidget page;
    QTabWidget* tabs;
    QWidget* tall;
    QLineEdit* last;
    QStandardItemModel model;
    QTableView* grid;
};

} // namespace

TEST_F(PageLayoutTest, TabPagesScrollInPlace) {
    ASSERT_EQ(tabs->count(), 2);
    ASSERT_NE(tallArea(), nullptr);
    EXPECT_EQ(tallArea()->widget(), tall);
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("tall")), tall);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Tall"));
    EXPECT_EQ(tabs->tabToolTip(1), QStringLiteral("tip"));
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(PageLayoutTest, GridTakesTheSpareHeightAndTheFormKeepsItsNaturalOne) {
    tabs->setCurrentIndex(0);
    page.resize(800, 1400);
    page.show();
    const int natural = tall->sizeHint().height();
    EXPECT_GE(tall->height(), natural);
    EXPECT_EQ(tallArea()->verticalScrollBar()->maximum(), 0);
    // The form is no higher than its content needs: the rest is the grid's.
    EXPECT_LE(tabs->height(), tabs->sizeHint().height());
    EXPECT_GE(grid->height(), 1400 - tabs->height() - 60);
}

TEST_F(PageLayoutTest, LowWindowKeepsGridRowsAndScrollsTheForm) {
    tabs->setCurrentIndex(0);
    page.resize(800, 420);
    page.show();
    EXPECT_GE(rowsShown(), pagelayout::kGridRows);
    // Nothing is cut off: the whole form can be scrolled to.
    EXPECT_GT(tallArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(tall->height(), tall->minimumSizeHint().height());
    EXPECT_LE(last->geometry().bottom(), tall->height());
    EXPECT_LE(tabs->geometry().bottom(), grid->geometry().top());
}

namespace {

// Counts the layout requests a widget receives.
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(QWidget& w) { w.installEventFilter(this); }
    int take() { return std::exchange(count_, 0); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

} // namespace

// The window's page area asks the window for a new layout only when its
// pages need another size: a label on the shown page that changed its text
// within the room it had (a vehicle's odometer source at each visit) laid
// the whole window out again.
TEST(PageScrollArea, AsksTheWindowForALayoutOnlyWhenItsPagesNeedAnotherSize) {
    const struct {
        const char* what;
        std::function<void(QLabel&, QWidget&)> change;
        bool windowAsked;
        bool scrolls;
    } cases[] = {
        {"a label shows another text in the room it had",
         [](QLabel& label, QWidget&) { label.setText(QStringLiteral("source: Vehicle")); }, false,
         false},
        {"the page needs more height",
         [](QLabel&, QWidget& block) { block.setMinimumHeight(900); }, true, true},
        {"the page needs more width",
         [](QLabel&, QWidget& block) { block.setMinimumWidth(900); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* pages = new QStackedWidget;
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        auto* label = new QLabel(QStringLiteral("source: User input"), page);
        auto* block = new QWidget(page);
        block->setMinimumSize(300, 50);
        rows->addWidget(label);
        rows->addWidget(block);
        pages->addWidget(page);
        auto* area = new pagelayout::PageScrollArea(pages);
        column->addWidget(area);
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
        QApplication::processEvents();
        LayoutRequests asked(window);

        c.change(*label, *block);
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        EXPECT_EQ(asked.take() > 0, c.windowAsked);
        EXPECT_EQ(area->verticalScrollBar()->maximum() > 0, c.scrolls);
    }
}
