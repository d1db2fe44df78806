// A page control asked to place its tabs and pages again (a page asked for
// more room) draws again only what moved.
#include "ui/widgets/tabpages.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class Paintings : public QObject {
public:
    explicit Paintings(QWidget& w) { w.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

// The page control is asked each time a page lays itself out (a box shown
// for the first time, a label's new text): the platform's drew all of
// itself and its pages anew for it, and the Fuel page was drawn twice as it
// opened.
TEST(TabPages, IsNotDrawnAgainWhenNothingMoved) {
    TabPages tabs;
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    auto* field = new QLineEdit(QStringLiteral("40"));
    column->addWidget(field);
    column->addStretch(1);
    tabs.addTab(form, QStringLiteral("Fuel"));
    tabs.addTab(new QWidget, QStringLiteral("Others"));
    tabs.resize(500, 300);
    tabs.show();
    settle();
    Paintings fieldDrawn(*field);
    Paintings tabsDrawn(tabs);

    QCoreApplication::postEvent(&tabs, new QEvent(QEvent::LayoutRequest));
    settle();
    EXPECT_EQ(fieldDrawn.count, 0);
    EXPECT_EQ(tabsDrawn.count, 0);

    // A longer title needs a longer tab bar: the page control places it.
    tabs.setTabText(1, QStringLiteral("Other details of the fill-up and its stock booking"));
    settle();
    EXPECT_EQ(tabs.tabBar()->size(), tabs.tabBar()->sizeHint());
    EXPECT_GT(tabsDrawn.count, 0);
}
