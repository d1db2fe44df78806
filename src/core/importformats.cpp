/*
 * Turns a delimited text file in one of six layouts into column values for a target table. The
 * bytes are decoded, cut into numbered lines and fields, and handed row by row to a sink;
 * collected rows can then have blanks removed, be checked against their layout and be converted
 * one record at a time. The layout table drives blank removal and checking, while convertRecord
 * spells out its own column indexes, so the two must agree. A cell that cannot be read raises
 * EConvertError with its line and column added; broken quoting raises EParserError.
 */
#include "core/importformats.h"

#include "core/csvtext.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/numberformat.h"

#include <QIODevice>
#include <QStringDecoder>

#include <array>

namespace {

using K = ImportKind;
using L = ImportLookup;
using T = ImportTable;

// importFormat uses the enum value as index, so the rows must stay in the order of ImportKind.
// Column numbers count from 0, the number after the column count is the index of the first record
// (1 passes over one leading row), and -1 for the flag column means there is none.
const std::array<ImportFormat, 6> kFormats{{
    {K::QuorvexFuel, "Quorvex fuel", "*.trf", u';', 23, 0, 0, {1, 2, 3, 4, 5, 6}, 8, {}, T::Fuel},
    {K::QuorvexService, "Quorvex service", "*.trm", u';', 26, 0, 0, {1, 4}, 6, {}, T::Service},
    {K::QuorvexPayment, "Quorvex payment", "*.tra", u';', 12, 0, 0, {1, 4}, -1, {}, T::Expense},
    {K::VelkoFuel, "Velko fuel", "*.csv", u',', 28, 1, 0, {1, 2, 5, 11}, 6, {1, 2, 5, 11}, T::Fuel},
    {K::VelkoService, "Velko service", "*.csv", u',', 29, 1, 3, {4, 7}, 12, {4, 7}, T::Service},
    {K::VelkoPayment, "Velko payment", "*.csv", u',', 23, 1, 2, {5}, -1, {5}, T::Expense},
}};

QString lineError(int line, const QString& what) {
    return QStringLiteral("Line %1: %2").arg(line).arg(what);
}

// EParserError is not an EConvertError, so atCell and checkImportRows do not catch it. It ends
// readDelimited when the rows before the faulty line have already gone to the sink.
[[noreturn]] void malformed(int line, const char* what) {
    throw EParserError(lineError(line, QString::fromLatin1(what)));
}

// The fields of one line (see readDelimited).
QStringList splitLine(QStringView line, QChar separator, int number) {
    QStringList fields;
    qsizetype at = 0;
    const qsizetype size = line.size();
    while (true) {
        QString field;
        // A quote opens a quoted field only as its first character; later in an unquoted field it
        // is kept as text. Inside quotes the separator is ordinary text and a doubled quote gives
        // one: "a;""b" reads as a;"b.
        if (at < size && line[at] == u'"') {
            ++at;
            bool closed = false;
            while (at < size) {
                const QChar c = line[at++];
                if (c != u'"') {
                    field += c;
                } else if (at < size && line[at] == u'"') {
                    field += c;
                    ++at;
                } else {
                    closed = true;
                    break;
                }
            }
            // readDelimited cuts the text at line breaks first, so a quoted field cannot continue
            // on the next line.
            if (!closed)
                malformed(number, "a quoted field is not closed");
            if (at < size && line[at] != separator)
                malformed(number, "text follows a closing quote");
        } else {
            const qsizetype end = line.indexOf(separator, at);
            const qsizetype stop = end < 0 ? size : end;
            field = line.mid(at, stop - at).toString();
            at = stop;
        }
        fields << field;
        // With ; as separator, a;b ends here with two fields. In a;b; the second field stops at
        // index 3, the step over the separator reaches 4, the size, and an empty third field is
        // added.
        if (at >= size)
            break;
        ++at; // the separator
        if (at == size) {
            fields << QString(); // the line ends in a separator: one empty field more
            break;
        }
    }
    return fields;
}

bool isWhole(const QString& cell) {
    const QString t = cell.trimmed();
    // Eighteen characters, sign included, fit a 64-bit integer, so toLongLong in readImportFlag
    // cannot overflow.
    if (t.isEmpty() || t.size() > 18)
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // A sign counts only in front of something; a lone one falls through to the digit test and
        // fails.
        if ((c == u'-' || c == u'+') && i == 0 && t.size() > 1)
            continue;
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

const char* const kMonthNames[12] = {"january",   "february", "march",    "april",
                                     "may",       "june",     "july",     "august",
                                     "september", "october",  "november", "december"};

// 1-12 for an English month name or its first three letters, else 0.
int monthOfName(const QString& text) {
    const QString name = text.trimmed().toLower();
    if (name.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(kMonthNames[m]);
        // Abbreviations of another length are not known: "Mar" gives 3, "Sept" gives 0.
        if (name == full || name == full.left(3))
            return m + 1;
    }
    return 0;
}

// The place (0, 1 or 2) of the month among the date's parts, by the order of
// the letters d, m and y in the format.
int monthPlace(const QString& format) {
    // Counts the day and year groups that stand before the first m, each once however often its
    // letter repeats: dd-mmm-yyyy gives 1, mmm-dd-yyyy 0 and yyyy-dd-mmm 2.
    int place = 0;
    bool seenDay = false;
    bool seenYear = false;
    for (const QChar c : format) {
        const QChar l = c.toLower();
        if (l == u'm')
            return place;
        if (l == u'd' && !seenDay) {
            seenDay = true;
            ++place;
        } else if (l == u'y' && !seenYear) {
            seenYear = true;
            ++place;
        }
    }
    return place;
}

// The column is written as the zero-based index used in the layout table, while lines count from
// 1.
QString convertFailure(const ImportRow& row, int column, const QString& message) {
    return lineError(row.line, QStringLiteral("column %1: %2").arg(column).arg(message));
}

// The reading of one cell, with the line and column named on failure.
template <typename F> auto atCell(const ImportRow& row, int column, F read) {
    // The read functions know nothing of the row, so the place is added here, once. Other
    // exception types pass through unchanged.
    try {
        return read(row.cell(column));
    } catch (const EConvertError& e) {
        throw EConvertError(convertFailure(row, column, e.message()));
    }
}

// Builds the target row of one record.
class RecordBuilder {
public:
    // Keeps references to the row and the formats, so both must outlive the builder. For an empty
    // cell the plain methods leave the column out of the record, while the OrToday, OrZero and
    // OrFalse ones store a default.
    RecordBuilder(const ImportRow& row, const FormatSettings& fs, const QDate& today)
        : row_(row), fs_(fs), today_(today) {}

    // if present
    void date(const char* column, int at) {
        if (!row_.cell(at).isEmpty())
            values_.push_back({column, readDate(at)});
    }
    // the current date when empty
    void dateOrToday(const char* column, int at) {
        values_.push_back({column, row_.cell(at).isEmpty() ? today_ : readDate(at)});
    }
    void number(const char* column, int at) {
        if (!row_.cell(at).isEmpty())
            values_.push_back({column, readNumber(at)});
    }
    void numberOrZero(const char* column, int at) {
        values_.push_back({column, row_.cell(at).isEmpty() ? 0.0 : readNumber(at)});
    }
    void flag(const char* column, int at) {
        if (!row_.cell(at).isEmpty())
            values_.push_back({column, readFlag(at)});
    }
    void flagOrFalse(const char* column, int at) {
        values_.push_back({column, row_.cell(at).isEmpty() ? false : readFlag(at)});
    }
    // Nothing is looked up here: the cell's text goes out as it stands, tagged with the lookup.
    void name(const char* column, int at, ImportLookup lookup) {
        if (!row_.cell(at).isEmpty())
            values_.push_back({column, row_.cell(at), lookup});
    }
    void text(const char* column, const QString& value) { values_.push_back({column, value}); }
    void constant(const char* column, std::variant<QString, double, QDate, bool, int> value) {
        values_.push_back({column, std::move(value)});
    }

    // Moves the values out, so it has to be the last call on a builder.
    std::vector<ImportValue> take() { return std::move(values_); }

private:
    QDate readDate(int at) {
        return atCell(row_, at, [&](const QString& c) { return readImportDate(c, fs_, today_); });
    }
    double readNumber(int at) {
        return atCell(row_, at, [&](const QString& c) { return readImportNumber(c, fs_); });
    }
    bool readFlag(int at) {
        return atCell(row_, at, [](const QString& c) { return readImportFlag(c); });
    }

    const ImportRow& row_;
    const FormatSettings& fs_;
    QDate today_;
    std::vector<ImportValue> values_;
};

} // namespace

const ImportFormat& importFormat(ImportKind kind) {
    return kFormats[static_cast<std::size_t>(kind)];
}

QString decodeImportText(QByteArrayView bytes) {
    // Removed before either decoding, so that the Windows-1252 fallback does not turn the mark
    // into three visible characters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a state kept
    // for a next call, so such a file takes the fallback too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when the result becomes a QString, so the text must exist before
    // hasError is asked.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes.toByteArray());
}

void readDelimited(QStringView text, QChar separator, const ImportRowSink& row) {
    qsizetype at = 0;
    int number = 0;
    const qsizetype size = text.size();
    while (at < size) {
        qsizetype end = at;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        // Blank lines are counted although no row is sent for them, so the numbers in messages
        // match the lines of the file.
        ++number;
        const QStringView line = text.mid(at, end - at);
        if (!line.isEmpty())
            row({number, splitLine(line, separator, number)});
        at = end;
        if (at < size && text[at] == u'\r')
            ++at;
        if (at < size && text[at] == u'\n')
            ++at; // the LF of a CRLF, or a LF of its own
    }
}

void readImportFile(QIODevice& in, QChar separator, const ImportRowSink& row) {
    const QByteArray bytes = in.readAll();
    // The decoded text is a temporary that lives until this call returns; the fields are copied
    // out of it, so a sink may keep its rows.
    readDelimited(decodeImportText(bytes), separator, row);
}

void removeBlanks(ImportKind kind, std::vector<ImportRow>& rows) {
    const ImportFormat& f = importFormat(kind);
    // Changes the cells in place, so it must run before the rows are checked or converted for
    // those to see the result: "1 234" becomes "1234". Rows before the first record stay as they
    // are, and only the ordinary space is removed.
    for (std::size_t r = static_cast<std::size_t>(f.firstRecord); r < rows.size(); ++r) {
        for (const int column : f.blankColumns) {
            if (column < rows[r].cells.size())
                rows[r].cells[column].remove(QLatin1Char(' '));
        }
    }
}

FormatSettings readingFormats(const SourceFormats& source, const FormatSettings& own) {
    if (!source.inEffect())
        return own;
    // Starts from a copy of the program's own formats, so whatever the source does not set, such
    // as the thousand separator, stays in force. Taking the first character of dateSeparator
    // relies on inEffect() being true only when there is one.
    FormatSettings fs = own;
    fs.ShortDateFormat = source.dateFormat;
    fs.DateSeparator = source.dateSeparator.at(0);
    if (!source.decimalSeparator.isEmpty())
        fs.DecimalSeparator = source.decimalSeparator.at(0);
    return fs;
}

QDate readImportDate(const QString& cell, const FormatSettings& fs, const QDate& today) {
    if (fs.ShortDateFormat.contains(QLatin1String("mmm"), Qt::CaseInsensitive)) {
        // Month names are replaced by numbers before StrToDate sees the text: with dd-mmm-yyyy,
        // "05-Mar-2024" splits into three parts, the one at place 1 becomes 3, and "05-3-2024" is
        // parsed. A part that is no known name is left for StrToDate to judge.
        QStringList parts = cell.trimmed().split(fs.DateSeparator);
        const int place = monthPlace(fs.ShortDateFormat);
        if (place < parts.size()) {
            if (const int month = monthOfName(parts[place]))
                parts[place] = QString::number(month);
        }
        return StrToDate(parts.join(fs.DateSeparator), fs, today);
    }
    return StrToDate(cell, fs, today);
}

double readImportNumber(const QString& cell, const FormatSettings& fs) {
    return StrToFloat(cell, fs);
}

bool readImportFlag(const QString& cell) {
    // Any whole number other than zero is true, so "-1" and "2" are set and "0" is not; words such
    // as "true" are refused, as is an empty cell, which callers therefore sort out beforehand.
    if (!isWhole(cell))
        throw EConvertError(QLatin1Char('"') + cell + QStringLiteral("\" is not a valid integer"));
    return cell.trimmed().toLongLong() != 0;
}

ImportCheck checkImportRows(ImportKind kind, const std::vector<ImportRow>& rows, int gridColumns,
                            const FormatSettings& reading, const QDate& today) {
    const ImportFormat& f = importFormat(kind);
    // Comes first because the column indexes used below have a meaning only in a grid of the
    // expected width.
    if (gridColumns != f.columns)
        return {QStringLiteral("The file has %1 columns instead of %2")
                    .arg(gridColumns)
                    .arg(f.columns)};
    const auto first = static_cast<std::size_t>(f.firstRecord);
    // A layout whose records start at index 1 needs at least two rows; one leading row alone is no
    // record.
    if (rows.size() <= first)
        return {QStringLiteral("The file holds no record")};
    // An empty cell is read by the import as "not given" (or 0, or today),
    // so only filled cells are tried.
    const auto filled = [](const ImportRow& row, int column) {
        return !row.cell(column).isEmpty();
    };
    try {
        // The layout's date column is tried in every record, but numbers and the flag only in the
        // first, so convertRecord can still throw EConvertError for a later one.
        for (std::size_t r = first; r < rows.size(); ++r) {
            if (filled(rows[r], f.dateColumn))
                atCell(rows[r], f.dateColumn,
                       [&](const QString& c) { return readImportDate(c, reading, today); });
        }
        const ImportRow& record = rows[first];
        for (const int column : f.numberColumns) {
            if (filled(record, column))
                atCell(record, column,
                       [&](const QString& c) { return readImportNumber(c, reading); });
        }
        if (f.flagColumn >= 0 && filled(record, f.flagColumn))
            atCell(record, f.flagColumn, [](const QString& c) { return readImportFlag(c); });
    } catch (const EConvertError& e) {
        // The second value sets a cell that could not be read apart from the two refusals above,
        // which leave it at its default.
        return {e.message(), true};
    }
    return {};
}

std::vector<ImportValue> convertRecord(ImportKind kind, const ImportRow& row,
                                       const FormatSettings& reading, const QDate& today) {
    RecordBuilder b(row, reading, today);
    // The dash is written even when one or both cells are empty, so a joined name is never an
    // empty text.
    const auto joined = [&](int first, int second) {
        return row.cell(first) + QStringLiteral(" - ") + row.cell(second);
    };
    // Values are stored in the order of these calls. The first cell that cannot be read throws,
    // and the record's earlier values are dropped with the builder.
    switch (kind) {
    case K::QuorvexFuel:
        b.date("DATE", 0);
        b.numberOrZero("ODOMETER", 2);
        b.number("MILEAGE", 3);
        b.numberOrZero("QUANTITY", 4);
        b.number("UNITPRICE", 5);
        b.numberOrZero("COST", 6);
        b.name("PRODUCT", 7, L::FuelProduct);
        b.flag("FULL", 8);
        b.name("DEALER", 9, L::PetrolStation);
        break;
    case K::QuorvexService:
        b.date("DATE", 0);
        b.number("ODOMETER", 1);
        b.text("NAME", joined(2, 3));
        b.number("TOTALCOST", 4);
        b.flag("CLOSED", 6);
        b.date("DUEDATE", 10);
        b.name("GARAGE", 16, L::Garage);
        break;
    case K::QuorvexPayment:
        b.dateOrToday("DATE", 0);
        b.number("ODOMETER", 1);
        b.name("TYPE", 2, L::ExpenseType);
        b.text("NAME", row.cell(3));
        b.numberOrZero("TOTAL", 4);
        b.date("REMINDER", 6);
        // The payment layouts have no flag column, so these two values are the same for each
        // record instead of being read from a cell.
        b.constant("CLOSED", true);
        b.constant("MID", 5);
        break;
    case K::VelkoFuel:
        b.date("DATE", 0);
        b.numberOrZero("ODOMETER", 1);
        b.numberOrZero("QUANTITY", 2);
        b.name("PRODUCT", 3, L::FuelProduct);
        b.name("DEALER", 4, L::PetrolStation);
        b.number("UNITPRICE", 5);
        b.flag("FULL", 6);
        b.name("BRAND", 10, L::FuelBrand);
        b.numberOrZero("COST", 11);
        b.number("MILEAGE", 18);
        break;
    case K::VelkoService:
        // The cells are joined in reverse order here: column 2 comes before column 1.
        b.text("NAME", joined(2, 1));
        b.date("DATE", 3);
        b.number("ODOMETER", 4);
        b.name("GARAGE", 6, L::Garage);
        b.number("TOTALCOST", 7);
        b.flagOrFalse("CLOSED", 12);
        break;
    case K::VelkoPayment:
        b.name("TYPE", 1, L::ExpenseType);
        b.dateOrToday("DATE", 2);
        b.numberOrZero("TOTAL", 5);
        b.text("NAME", row.cell(14));
        b.date("REMINDER", 15);
        b.constant("CLOSED", true);
        b.constant("MID", 5);
        break;
    }
    return b.take();
}
