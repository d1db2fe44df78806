#pragma once

#include "core/formatsettings.h"

#include <QString>

// Number <-> text conversions with the Pascal conventions the program's
// settings and stored patterns are written in. Every shown number goes
// through these functions.

// Formats a value by a pattern such as "0", "0.00", "0.####", "#,##0.00":
// '0' is a digit always shown, '#' a digit shown when significant, '.' the
// decimal point (written as fs.DecimalSeparator), ',' anywhere in the integer
// part turns on thousands grouping (fs.ThousandSeparator). Text in single or
// double quotes and other characters are copied. Up to three sections
// separated by ';' give the patterns for positive, negative and zero values.
// Rounding is half away from zero on the value's 15-digit decimal form, so
// FormatFloat("0.00", 2.675) is "2.68". An empty pattern gives FloatToStr.
QString FormatFloat(const QString& pattern, double value, const FormatSettings& fs);

// `pattern` with the digits of its decimals made optional ("0.00" gives
// "0.##", "#,##0.000" gives "#,##0.###"): a number it writes is rounded to
// as many decimals, without the trailing zeros, and a whole number has no
// decimal separator. Quoted text stays as it is.
QString optionalDecimals(const QString& pattern);

// The shortest text of the value in 15 significant digits: no trailing zeros,
// no trailing decimal separator ("3", not "3.0"); scientific notation ("1E20",
// "1.5E-5") for exponents of 15 and above or below -4.
QString FloatToStr(double value, const FormatSettings& fs);

// Reads a number written with fs.DecimalSeparator (no grouping), with
// optional sign, exponent and surrounding blanks. Throws EConvertError
// ("\"abc\" is an invalid float") when the text is not a number.
double StrToFloat(const QString& text, const FormatSettings& fs);
bool TryStrToFloat(const QString& text, double& value, const FormatSettings& fs);
double StrToFloatDef(const QString& text, double defaultValue, const FormatSettings& fs);

// Whether StrToFloat accepts the text.
bool IsFloat(const QString& text, const FormatSettings& fs);
