#pragma once

#include <QLayout>
#include <QList>

// A row of buttons and boxes that goes on in a second row, and a third,
// where the width does not hold them all: a button bar never makes its page
// wider than the screen, whatever the font and the language. The items stand
// left to right at their preferred widths; those added after addStretch()
// stand at the right end of the last row. Each row is as high as its highest
// item, and the items are centred in it.
class WrapRow : public QLayout {
public:
    explicit WrapRow(QWidget* parent = nullptr);
    ~WrapRow() override;

    void addLayout(QLayout* layout);
    void addSpacing(int width);
    // What is added after it stands at the right end of the last row.
    void addStretch();
    void insertWidget(int index, QWidget* widget);
    // Puts `to` where `from` stands (QLayout::replaceWidget cannot reach a
    // layout of its own kind); false when `from` is not in the row.
    bool replace(QWidget* from, QWidget* to);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (or only measures, with `apply` false);
    // returns the height they take.
    int arrange(const QRect& rect, bool apply) const;
    int gap() const;

    QList<QLayoutItem*> items_;
    int stretchAt_ = -1; // the index of the first item after addStretch(); -1: none
};
