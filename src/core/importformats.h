#pragma once

#include "core/formatsettings.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <variant>
#include <vector>

class QIODevice;

// The export files of two other vehicle programs, read into records of our
// own: Quorvex (fuel *.trf, service *.trm, payment *.tra; ";" between fields,
// no title line) and Velko (comma-separated *.csv with a title line).
// Everything here is pure: text in, rows and records out.

enum class ImportKind {
    QuorvexFuel,
    QuorvexService,
    QuorvexPayment,
    VelkoFuel,
    VelkoService,
    VelkoPayment,
};

// The lists a file's names are looked up in and added to.
enum class ImportLookup {
    None,
    FuelProduct,   // LIST of TYPE "20"
    FuelBrand,     // LIST of TYPE "17"
    ExpenseType,   // LIST of TYPE "9"
    PetrolStation, // PARTNER with PETROLSTATION
    Garage,        // PARTNER with GARAGE
};

enum class ImportTable { Fuel, Service, Expense };

// What is particular to one kind of file.
struct ImportFormat {
    ImportKind kind;
    const char* caption; // "Quorvex fuel"
    const char* pattern; // "*.trf"
    QChar separator;
    int columns;
    int firstRecord; // 1 when line 0 is a title line
    int dateColumn;
    std::vector<int> numberColumns; // tested on the first record
    int flagColumn;                 // tested on the first record; -1: none
    std::vector<int> blankColumns;  // spaces removed at loading
    ImportTable table;
};

const ImportFormat& importFormat(ImportKind kind);

// One line of a loaded file: its number in the file (counting from 1, as an
// editor shows it) and its fields.
struct ImportRow {
    int line = 0;
    QStringList cells;

    QString cell(int column) const { return column < cells.size() ? cells[column] : QString(); }
};

// The file's text: UTF-8 (a byte-order mark dropped) when the bytes are
// valid UTF-8, otherwise Windows-1252.
QString decodeImportText(QByteArrayView bytes);

// Splits the text into lines (LF, CRLF or a lone CR end a line), skips empty
// lines and hands each other line's fields to `row`: fields separated by
// `separator`, blanks kept, a field enclosed in double quotes unquoted ("" in
// it stands for one quote). A quoted field that is not closed, or text right
// after a closing quote, throws EParserError naming the line.
using ImportRowSink = std::function<void(ImportRow row)>;
void readDelimited(QStringView text, QChar separator, const ImportRowSink& row);
// The same over a whole file read from `in`.
void readImportFile(QIODevice& in, QChar separator, const ImportRowSink& row);

// Removes every space from the kind's blank-removal columns of the record
// lines (the title line is left as it is).
void removeBlanks(ImportKind kind, std::vector<ImportRow>& rows);

// The formats the user names for the source file. They are in effect when
// the date format and the date separator are both given.
struct SourceFormats {
    QString dateFormat;
    QString dateSeparator;
    QString decimalSeparator;

    bool inEffect() const { return !dateFormat.isEmpty() && !dateSeparator.isEmpty(); }
};

// The settings cells are read with: the program's own, with the source's
// date format, date separator and (when given) decimal separator in force.
FormatSettings readingFormats(const SourceFormats& source, const FormatSettings& own);

// A date cell in the order of fs.ShortDateFormat; the month may also be an
// English month name, short or long, where the format has mmm or mmmm.
// Throws EConvertError.
QDate readImportDate(const QString& cell, const FormatSettings& fs, const QDate& today);
// A number with fs.DecimalSeparator; throws EConvertError.
double readImportNumber(const QString& cell, const FormatSettings& fs);
// A flag written as a whole number: 0 is false, any other true; throws
// EConvertError.
bool readImportFlag(const QString& cell);

// The test of a loaded file: the column count of the kind, at least one
// record, the date of every record and the numbers and the flag of the first
// record, each when it is filled in.
struct ImportCheck {
    QString problem;      // empty when the file passes; else what failed
    bool badCell = false; // a cell that does not convert (its line named)

    bool passed() const { return problem.isEmpty(); }
};
ImportCheck checkImportRows(ImportKind kind, const std::vector<ImportRow>& rows, int gridColumns,
                            const FormatSettings& reading, const QDate& today);

// One column of a target row.
struct ImportValue {
    const char* column; // FUEL/SERVICE/EXPENSE column name
    std::variant<QString, double, QDate, bool, int> value;
    ImportLookup lookup = ImportLookup::None; // a name to be found or added
};

// The target row of a record line, the columns in the kind's order. Throws
// EConvertError for a cell that does not convert, naming line and column.
std::vector<ImportValue> convertRecord(ImportKind kind, const ImportRow& row,
                                       const FormatSettings& reading, const QDate& today);
