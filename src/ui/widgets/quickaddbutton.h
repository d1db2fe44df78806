#pragma once

#include <QToolButton>

struct QuickAddButton;

// The small "+" button beside a lookup combo box: 25 x 25 pixels, a hand
// cursor and a plus sign in a circle (or the caption "+").
class QuickAddToolButton : public QToolButton {
    Q_OBJECT
public:
    QuickAddToolButton(const QuickAddButton& button, QWidget* parent);

    const QuickAddButton& definition() const { return button_; }

private:
    const QuickAddButton& button_;
};

// Puts `button` on the line of `combo` (right of it, or left when the
// definition says so), in the combo box's place in its layout.
void placeBeside(QWidget* combo, QuickAddToolButton* button);
