#pragma once

#include "core/measure.h"
#include "core/refusal.h"
#include "data/value.h"

#include <QDate>
#include <QString>

#include <optional>

struct FormatSettings;
class TextTable;

// A text the user typed as the value of a field of `kind`: a number or a
// date read in the program's formats, a whole number as digits, any other
// kind as the text itself. Throws EConvertError when the text does not read
// so. An empty text of a number or a date is NULL.
Value typedValue(const QString& text, FieldKind kind, const FormatSettings& fs, const QDate& today);

// How a text that a field of `kind` takes looks, for a message that refuses
// one: "1234,5" in the program's number format, "1234", the short date
// format as the user reads it in the language in force ("DD/MM/YYYY",
// German "TT/MM/JJJJ"); empty for a text field.
QString typedFormat(FieldKind kind, const FormatSettings& fs, const TextTable& texts);

// A text typed into a control that its field cannot take: no date or
// number, or a number outside what the field measures.
struct InputProblem {
    enum class Expected { Date, Number, Integer };
    QString control; // the control's object name
    QString caption; // the field as the user reads it ("Costs - Net")
    QString text;    // the text as typed
    Expected expected;
    // How a text the field takes looks: the short date format as the user
    // reads it ("DD/MM/YYYY") or a number written in the program's format.
    QString format;
    // Set when the text is a number out of the field's range, with the
    // number it reads as.
    std::optional<MeasureRange> range;
    double number = 0;
};

// The refusal that tells the user of the problem under "User input" (msg_93):
// input_3 with the field, the text and the format it takes; input_4 with
// the field, the text and the range, or input_6 with the bound a number
// must lie above.
ERefused inputRefusal(const InputProblem& problem, const FormatSettings& formats);
