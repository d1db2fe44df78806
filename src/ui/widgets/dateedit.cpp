#include "ui/widgets/dateedit.h"

#include "core/dateformat.h"
#include "core/exceptions.h"

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &DateEdit::edited);
}

void DateEdit::setFormats(const FormatSettings* formats) {
    formats_ = formats;
}

void DateEdit::showDate(const std::optional<QDate>& date) {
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
