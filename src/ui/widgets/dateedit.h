#pragma once

#include <QDate>
#include <QLineEdit>

#include <optional>

struct FormatSettings;

// A date that may be empty: the text is written and read in the program's
// short date format. Empty text is no date (NULL in the record).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The formats to show and read dates with; they must outlive the edit.
    // Until set, the edit shows and reads ISO dates.
    void setFormats(const FormatSettings* formats);

    // Shows a date (nullopt: empty) without reporting a change.
    void showDate(const std::optional<QDate>& date);
    // The date typed; nullopt for empty text. Text that is not a date throws
    // EConvertError.
    std::optional<QDate> date(const QDate& today) const;

signals:
    // The user changed the text.
    void edited();

private:
    const FormatSettings* formats_ = nullptr;
};
