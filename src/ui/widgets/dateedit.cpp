/*
 * A line edit for dates that turns its text red while it does not read as a date and offers a
 * calendar to pick from. The text is the only store of the date: showDate() and pick() write it,
 * and date() parses it anew on each call. Each change of the text runs showValidity(), which
 * relies on date() throwing. Without formats, text is written and read as ISO dates.
 */
#include "ui/widgets/dateedit.h"

#include "base/texttable.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/typedinput.h"
#include "ui/fieldcaption.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A small calendar sheet: a dark top band and a grid of days.
QIcon calendarIcon(const QColor& ink) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(ink);
    p.drawRect(1, 2, 13, 12);
    // The outline's pen reaches one pixel past its width of 13, so the band is 14 wide to end
    // flush with it at x = 14.
    p.fillRect(1, 2, 14, 4, ink);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.fillRect(3 + column * 3, 7 + row * 2, 2, 1, ink);
    return QIcon(pixmap);
}

} // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    // textEdited comes only from the user's typing, textChanged from setText() too: a date shown
    // by the program is checked but does not count as an edit.
    connect(this, &QLineEdit::textEdited, this, &DateEdit::edited);
    connect(this, &QLineEdit::textChanged, this, &DateEdit::showValidity);
    QAction* open =
        addAction(calendarIcon(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("calendar"));
    open->setToolTip(QStringLiteral("Calendar"));
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
    showHint();
}

// Only the pointers are kept, so both objects must stay alive while the edit uses them. Text
// already there is not rewritten, only checked again under the new formats.
void DateEdit::setFormats(const FormatSettings* formats, const TextTable* texts) {
    formats_ = formats;
    texts_ = texts;
    showHint();
    showValidity();
}

QString DateEdit::formatHint(const FormatSettings* formats, const TextTable* texts) {
    if (!formats)
        return QStringLiteral("YYYY-MM-DD");
    return typed::dateFormatHint(*formats, texts ? texts->text("date_1") : QString());
}

// The formats and the language may change while the program runs; the hint
// follows them each time a record is shown or the edit is entered.
void DateEdit::showHint() {
    setPlaceholderText(formatHint(formats_, texts_));
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    showHint();
    QLineEdit::focusInEvent(event);
}

void DateEdit::showDate(const std::optional<QDate>& date) {
    showHint();
    if (!date || !date->isValid())
        setText(QString());
    else
        setText(formats_ ? DateToStr(*date, *formats_) : date->toString(Qt::ISODate));
}

std::optional<QDate> DateEdit::date(const QDate& today) const {
    const QString shown = text().trimmed();
    if (shown.isEmpty())
        return std::nullopt;
    if (formats_)
        return StrToDate(shown, *formats_, today);
    const QDate d = QDate::fromString(shown, Qt::ISODate);
    if (!d.isValid())
        throw EConvertError(QStringLiteral("\"%1\" is not a valid date").arg(shown));
    return d;
}

std::optional<QDate> DateEdit::typedDate(const QDate& today) const {
    const QString shown = text().trimmed();
    // An empty text gives no date, and ISO reading needs no caption or format hint, so date()
    // handles both cases.
    if (shown.isEmpty() || !formats_)
        return date(today);
    return typed::date(fieldCaption(this), shown, *formats_, today,
                       texts_ ? texts_->text("date_1") : QString());
}

bool DateEdit::hasValidText() const {
    try {
        // An empty text passes, since date() returns nothing for it without throwing.
        date(QDate::currentDate());
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void DateEdit::showValidity() {
    QPalette p = palette();
    // The normal colour comes from the application's palette because the edit's own may already
    // hold the red.
    const QColor ink =
        hasValidText() ? QApplication::palette(this).color(QPalette::Text) : QColor(Qt::red);
    if (p.color(QPalette::Text) == ink)
        return;
    p.setColor(QPalette::Text, ink);
    setPalette(p);
}

void DateEdit::showCalendar() {
    if (isReadOnly() || !isEnabled())
        return;
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("calendar"));
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateEdit::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &DateEdit::pick);
    }
    // Text that does not read leaves this empty, and the calendar then opens on today.
    std::optional<QDate> typed;
    try {
        typed = date(QDate::currentDate());
    } catch (const Exception&) {
    }
    calendar_->setSelectedDate(typed ? *typed : QDate::currentDate());
    // The placing below uses the popup's size, so it must be settled first.
    popup_->adjustSize();
    // Below the edit, or above it when the screen ends first.
    QPoint at = mapToGlobal(QPoint(0, height()));
    // With the room ending at 1000, a popup 200 high and an edit from 900 to 924, 924 + 200 passes
    // the end, so the popup goes to 900 - 200 = 700.
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        if (at.y() + popup_->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow, when the popup is wider than the screen.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus();
}

void DateEdit::pick(const QDate& date) {
    popup_->hide();
    setText(formats_ ? DateToStr(date, *formats_) : date.toString(Qt::ISODate));
    // setText() does not raise textEdited, so a picked date has to be announced as an edit here.
    emit edited();
}
