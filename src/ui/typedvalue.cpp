/*
 * Reads typed text into a value by its field's kind, gives a sample of text the kind takes, and
 * builds the refusal for text that does not fit. The three functions keep no state and do not call
 * each other. What joins them is InputProblem, which brings the sample, the text and any range to
 * the refusal.
 */
#include "ui/typedvalue.h"

#include "base/texttable.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/numberformat.h"
#include "core/typedinput.h"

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
        // Grouped digits such as "1,234" fail here, and so does a number beyond 64 bits, which is
        // refused and not cut short.
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("\"%1\" is an invalid integer").arg(t));
        return Value(n);
    }
    case FieldKind::Date:
        return t.isEmpty() ? Value() : Value(StrToDate(t, fs, today).toString(Qt::ISODate));
    default:
        // Other kinds take the text untrimmed, so spaces at its ends stay.
        return Value(text);
    }
}

QString typedFormat(FieldKind kind, const FormatSettings& fs, const TextTable& texts) {
    switch (kind) {
    case FieldKind::Float:
        return FloatToStr(1234.5, fs);
    case FieldKind::Integer:
        return QStringLiteral("1234");
    case FieldKind::Date:
        return typed::dateFormatHint(fs, texts.text("date_1"));
    default:
        return {};
    }
}

ERefused inputRefusal(const InputProblem& problem, const FormatSettings& formats) {
    if (const std::optional<MeasureRange>& range = problem.range) {
        const QString why =
            QStringLiteral("%1: %2 is out of range").arg(problem.caption, problem.text);
        // With an exclusive lowest of 0, a typed 0 gets input_6 and that bound alone; a number
        // above the highest gets input_4 with both ends.
        if (range->aboveLowest && problem.number <= range->lowest)
            return ERefused(
                why, "msg_93", "input_6",
                {problem.caption, problem.text.trimmed(), FloatToStr(range->lowest, formats)});
        return ERefused(why, "msg_93", "input_4",
                        {problem.caption, problem.text.trimmed(),
                         FloatToStr(range->lowest, formats), FloatToStr(range->highest, formats)});
    }
    return ERefused(QStringLiteral("%1: \"%2\" does not read").arg(problem.caption, problem.text),
                    "msg_93", "input_3", {problem.caption, problem.text, problem.format});
}
