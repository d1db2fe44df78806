// A button bar too narrow for its buttons goes on in another row, keeps the
// buttons after its stretch at the right end, and is as high as its rows.
#include "ui/widgets/wraprow.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct Bar {
    QWidget widget;
    WrapRow* row = new WrapRow(&widget);
    std::vector<QPushButton*> buttons;

    Bar() {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (const char* caption : {"New", "Save", "Delete"})
            add(caption);
        row->addStretch();
        add("Main");
    }
    void add(const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), &widget);
        b->setFixedSize(100, 20);
        row->addWidget(b);
        buttons.push_back(b);
    }
    void layOut(int width) {
        widget.resize(width, 20);
        row->setGeometry(QRect(0, 0, width, row->heightForWidth(width)));
    }
};

TEST(WrapRow, ButtonsGoOnInAnotherRowWhereTheWidthEnds) {
    const struct {
        int width;
        std::vector<QPoint> at; // New, Save, Delete, Main
        int height;
    } cases[] = {
        {600, {{0, 0}, {110, 0}, {220, 0}, {500, 0}}, 20},
        // Main no longer fits beside Delete: the last row is its own.
        {400, {{0, 0}, {110, 0}, {220, 0}, {300, 30}}, 50},
        {250, {{0, 0}, {110, 0}, {0, 30}, {150, 30}}, 50},
        {150, {{0, 0}, {0, 30}, {0, 60}, {50, 90}}, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Bar bar;
        bar.layOut(c.width);
        for (std::size_t i = 0; i < bar.buttons.size(); ++i)
            EXPECT_EQ(bar.buttons[i]->pos(), c.at[i]) << bar.buttons[i]->text().toStdString();
        EXPECT_EQ(bar.row->heightForWidth(c.width), c.height);
        EXPECT_EQ(bar.widget.minimumHeight(), c.height);
    }
}

TEST(WrapRow, ItsLeastWidthIsItsWidestButton) {
    Bar bar;
    EXPECT_EQ(bar.row->minimumSize().width(), 100);
    EXPECT_EQ(bar.row->sizeHint().width(), 4 * 100 + 3 * 10);
}

} // namespace
