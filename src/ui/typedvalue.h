#pragma once

#include "data/value.h"

#include <QDate>
#include <QString>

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
