#pragma once

#include "base/quickadd.h"

#include <QToolButton>

class LookupCombo;

// The small "+" button beside a lookup combo box: 25 x 25 pixels, a hand
// cursor and a plus sign in a circle (or the caption "+").
class QuickAddToolButton : public QToolButton {
    Q_OBJECT
public:
    QuickAddToolButton(const QuickAddButton& button, QWidget* parent);

    const QuickAddButton& definition() const { return button_; }

private:
    QuickAddButton button_;
};

// Makes the button `definition` describes and puts it on the line of
// `combo` (right of it, or left when the definition says so), in the combo
// box's place in its layout. The combo box's page connects its click.
QuickAddToolButton* placeQuickAddButton(LookupCombo* combo, const QuickAddButton& definition);
