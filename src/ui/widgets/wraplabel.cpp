/*
 * Keeps the last four computed heights by width and drops them when the text, font, style or
 * contents rectangle changes.
 */
#include "ui/widgets/wraplabel.h"

#include <QEvent>

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
}

int WrapLabel::heightForWidth(int width) const {
    // The text is compared at each question, since changeEvent has no case for it.
    if (text() != text_) {
        text_ = text();
        answers_.fill(Answer{});
    }
    for (const Answer& a : answers_) {
        if (a.width == width)
            return a.height;
    }
    const int height = QLabel::heightForWidth(width);
    // Overwrites the oldest entry; next_ runs 0, 1, 2, 3, 0.
    answers_[next_] = Answer{width, height};
    next_ = (next_ + 1) % answers_.size();
    return height;
}

void WrapLabel::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        answers_.fill(Answer{});
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}
