#pragma once

#include "core/formatsettings.h"
#include "core/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace typed {

// The numbers and dates the program reads from what a user typed: the fields
// of the calculators, the amounts beside the "=" buttons of the record pages,
// the panels that perform a task or record a payment and the prompts that ask
// for a quantity, an odometer or a date. A text the program cannot use is the
// user's to mend, not a fault: it is refused with an ERefused under "User input" (msg_93) that
// names the field by `caption` and says what it takes:
//   input_3  no number (or date) in the program's format: caption, text, format
//   input_4  a number out of its range: caption, value, lowest, highest
//   input_5  empty where a value is needed: caption, format
//   input_6  a number not above its bound: caption, value, bound
//   input_8  numbers that give a calculation no result that is a number
// Numbers are read with the decimal separator in force (StrToFloat).

// A number that must be given.
double number(const QString& caption, const QString& text, const FormatSettings& fs);
// A number that may be left empty (nullopt).
std::optional<double> amount(const QString& caption, const QString& text, const FormatSettings& fs);
// The two amounts a "=" button computes a third from, each with the caption
// its field shows and the text typed there, read before anything is written:
// either may be empty (nullopt); a text that is no number is refused naming
// its field (input_3); with `divides` a second amount of 0 is refused
// (input_6).
struct Field {
    QString caption;
    QString text;
};
struct Pair {
    std::optional<double> first;
    std::optional<double> second;
};
Pair pair(const Field& first, const Field& second, bool divides, const FormatSettings& fs);
// An odometer reading that may be left empty (nullopt): a number within the
// plausible range, refused with input_4 outside it.
std::optional<double> odometer(const QString& caption, const QString& text,
                               const FormatSettings& fs);
// A whole number that must be given.
int integer(const QString& caption, const QString& text, const FormatSettings& fs);
// A whole number that may be left empty (nullopt).
std::optional<int> wholeNumber(const QString& caption, const QString& text);
// A date in the short date format that must be given; a refusal shows the
// format with `letters` (see dateFormatHint).
QDate date(const QString& caption, const QString& text, const FormatSettings& fs,
           const QDate& today, const QString& letters);

// `value` when it lies above `bound` (a divisor above 0 ...); refused with
// input_6 otherwise.
double above(const QString& caption, double value, double bound, const FormatSettings& fs);
// `value` when it lies within lowest..highest; refused with input_4 otherwise.
double within(const QString& caption, double value, double lowest, double highest,
              const FormatSettings& fs);

// The refusals themselves, for a rule a calculation checks on its own.
ERefused notAbove(const QString& caption, double value, double bound, const FormatSettings& fs);
ERefused outOfRange(const QString& caption, double value, double lowest, double highest,
                    const FormatSettings& fs);
// The numbers typed give a result beyond the largest number, or none at all.
ERefused noResult();
// `value` when it is a number (not infinite, not NaN); noResult() otherwise.
double result(double value);

// How a number, a whole number and a date are written in the formats in
// force, as the refusals show them ("1234.5", "1234", "DD/MM/YYYY"). The
// date's day, month and year are written with the three `letters` the user
// reads for them, in that order ("DMY"; German "TMJ" gives "TT.MM.JJJJ");
// other letters than three give "DMY".
QString numberFormatHint(const FormatSettings& fs);
QString dateFormatHint(const FormatSettings& fs, const QString& letters);

} // namespace typed
