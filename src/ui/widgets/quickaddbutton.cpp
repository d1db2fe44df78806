/*
 * Puts a small button beside a combo box, on the same line. Where the parent's layout gives up the
 * combo's place, a new line widget takes it, and combo and button move into that widget. Otherwise
 * the button is positioned by coordinates next to the combo.
 */
#include "ui/widgets/quickaddbutton.h"

#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/wraprow.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon plusInCircle() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 1.2));
    p.setBrush(QColor(0xE8, 0xF5, 0xE9));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    return QIcon(pixmap);
}

} // namespace

QuickAddToolButton::QuickAddToolButton(const QuickAddButton& button, QWidget* parent)
    : QToolButton(parent), button_(button) {
    setObjectName(QString::fromLatin1(button.button));
    setFixedSize(25, 25);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    // A click leaves the keyboard focus where it was, and Tab passes the button by.
    setFocusPolicy(Qt::NoFocus);
    if (button.plusCaption) {
        setText(QStringLiteral("+"));
    } else {
        setIcon(plusInCircle());
        setIconSize(QSize(16, 16));
    }
}

QuickAddToolButton* placeQuickAddButton(LookupCombo* combo, const QuickAddButton& definition) {
    QWidget* parent = combo->parentWidget();
    auto* button = new QuickAddToolButton(definition, parent);
    QLayout* layout = parent ? parent->layout() : nullptr;
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    if (layout) {
        bool replaced = false;
        if (auto* wrap = dynamic_cast<WrapRow*>(layout))
            replaced = wrap->replace(combo, line);
        else if (QLayoutItem* old =
                     layout->replaceWidget(combo, line, Qt::FindChildrenRecursively)) {
            // replaceWidget hands the old layout item to the caller; deleting it leaves the combo
            // itself alive.
            delete old;
            replaced = true;
        }
        if (replaced) {
            // Read before setParent, which hides a widget as it moves it; setHidden below puts the
            // state back.
            const bool hidden = combo->isHidden();
            combo->setParent(line);
            button->setParent(line);
            if (button->definition().leftOfCombo)
                row->addWidget(button);
            row->addWidget(combo, 1);
            if (!button->definition().leftOfCombo)
                row->addWidget(button);
            combo->setHidden(hidden);
            return button;
        }
    }
    // A combo box placed by its geometry: the button takes the place right
    // (or left) of it on the same line.
    delete line;
    button->setParent(parent);
    const QRect g = combo->geometry();
    // Both sides leave a gap of 2 pixels beside the 25 pixel button. QRect::right() is the last
    // pixel inside: a combo at 100, 80 wide, ends at 179, so the button starts at 182, or at 73 on
    // the left.
    const int x = button->definition().leftOfCombo ? g.left() - 27 : g.right() + 3;
    button->move(x, g.top() + (g.height() - 25) / 2);
    button->show();
    return button;
}
