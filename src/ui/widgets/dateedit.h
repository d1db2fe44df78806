#pragma once

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;
class QFrame;
class TextTable;
struct FormatSettings;

// A date that may be empty: the text is written and read in the program's
// short date format, which the empty edit shows as its placeholder
// ("DD/MM/YYYY", in German "TT/MM/JJJJ"). A button at its right end opens a calendar to pick the
// date from; text that is no date is drawn in red. Empty text is no date (NULL in the record).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The formats to show and read dates with, and the texts whose language
    // the placeholder is written in; they must outlive the edit. Until set,
    // the edit shows and reads ISO dates.
    void setFormats(const FormatSettings* formats, const TextTable* texts);

    // Shows a date (nullopt: empty) without reporting a change.
    void showDate(const std::optional<QDate>& date);
    // The date typed; nullopt for empty text. Text that is not a date throws
    // EConvertError.
    std::optional<QDate> date(const QDate& today) const;
    // The same for a handler that reads a panel: text that is not a date is
    // refused naming the field (typed::date), so it is told plainly.
    std::optional<QDate> typedDate(const QDate& today) const;
    // Whether the text is empty or a date.
    bool hasValidText() const;

    // The short date format as the user reads it: "DD/MM/YYYY" with the
    // date separator in force and the letters of the language of `texts`;
    // ISO dates without formats.
    static QString formatHint(const FormatSettings* formats, const TextTable* texts);
    // Shows the hint again, after the formats or the language changed.
    void showHint();

    // Opens the calendar below the edit on the date typed (today when the
    // text is no date); nothing happens while the edit is read-only or
    // disabled. The date clicked there replaces the text as a user's change.
    void showCalendar();
    // The calendar of the popup, created by the first showCalendar().
    QCalendarWidget* calendar() const { return calendar_; }

signals:
    // The user changed the text, by typing or through the calendar.
    void edited();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void showValidity();
    void pick(const QDate& date);

    const FormatSettings* formats_ = nullptr;
    const TextTable* texts_ = nullptr;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};
