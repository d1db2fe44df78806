#include "ui/typedvalue.h"

#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/numberformat.h"

Value typedValue(const QString& text, FieldKind kind, const FormatSettings& fs,
                 const QDate& today) {
    const QString t = text.trimmed();
    switch (kind) {
    case FieldKind::Float:
        return t.isEmpty() ? Value() : Value(StrToFloat(t, fs));
    case FieldKind::Integer: {
        if (t.isEmpty())
            return {};
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("\"%1\" is an invalid integer").arg(t));
        return Value(n);
    }
    case FieldKind::Date:
        return t.isEmpty() ? Value() : Value(StrToDate(t, fs, today).toString(Qt::ISODate));
    default:
        return Value(text);
    }
}

QString typedFormat(FieldKind kind, const FormatSettings& fs) {
    switch (kind) {
    case FieldKind::Float:
        return FloatToStr(1234.5, fs);
    case FieldKind::Integer:
        return QStringLiteral("1234");
    case FieldKind::Date: {
        QString hint = fs.ShortDateFormat.toUpper();
        hint.replace(QLatin1Char('/'), fs.DateSeparator);
        return hint;
    }
    default:
        return {};
    }
}
