/*
 * Exports a dataset to an Excel file, as .xls or .xlsx depending on the end of the file name.
 * SpreadsheetExport::run asks for the name and confirms a replacement, then exportDataset resolves
 * the columns and sends a header and the rows through writeSheet to one of two writers. Each value
 * becomes a typed cell in exportCell, guided by the column's kind, and stored date texts are
 * parsed on the way. The date and time display formats are translated from Pascal format strings
 * into Excel's. While a record is being typed, the cursor stays put and stored values are
 * exported.
 */
#include "ui/spreadsheetexport.h"

#include "base/dialogs.h"
#include "base/guarded.h"
#include "base/platform.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/xlsxwriter.h"
#include "data/dataset.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

const QString kXls = QStringLiteral(".xls");
const QString kXlsx = QStringLiteral(".xlsx");

// Dates before this one have no serial number that spreadsheets show right.
const QDate kFirstSerialDate(1900, 3, 1);
// Day zero of Pascal date-times: a DATETIME value on this day is taken as a time alone.
const QDate kZeroDay(1899, 12, 30);

// At least one of the two parts is set, so a moment with an invalid date has a time; momentCell
// relies on this when it reads the time unchecked.
struct StoredMoment {
    QDate date; // invalid for a time without a date
    std::optional<QTime> time;
};

// Each form must match the whole text, so "14:30" fails the first and is read by the second. An
// invalid time means that none fitted.
QTime storedTime(const QString& text) {
    for (const auto* form : {"HH:mm:ss", "HH:mm", "HH:mm:ss.zzz"}) {
        const QTime t = QTime::fromString(text, QLatin1StringView(form));
        if (t.isValid())
            return t;
    }
    return {};
}

// 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM:SS' (or with "T", without seconds) or a
// time alone; nullopt for anything else.
std::optional<StoredMoment> storedMoment(const QString& text) {
    // The time is tried first because a time alone would fail the date check below and be refused.
    if (const QTime t = storedTime(text); t.isValid())
        return StoredMoment{{}, t};
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return StoredMoment{date, std::nullopt};
    // The ISO parse accepts no text under ten characters, and exactly ten has returned above, so
    // an eleventh character exists here.
    if (text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T'))
        return std::nullopt;
    const QTime t = storedTime(text.mid(11));
    if (!t.isValid())
        return std::nullopt;
    return StoredMoment{date, t};
}

// A stored date or date and time as the cell of a DATE or DATETIME column.
SheetCell momentCell(const QString& text, FieldKind kind) {
    // Text that cannot be read as a moment is kept in the sheet unchanged instead of being lost.
    const std::optional<StoredMoment> m = storedMoment(text);
    if (!m)
        return SheetCell::fromText(text);
    // In a DATETIME column "1899-12-30 08:15:00" becomes the time 08:15. This must come before the
    // check for early dates, which would turn it into text.
    if (!m->date.isValid() || (kind == FieldKind::DateTime && m->date == kZeroDay && m->time))
        return SheetCell::fromTime(*m->time);
    if (m->date < kFirstSerialDate)
        return SheetCell::fromText(text);
    // Midnight counts as no time, so "2024-05-01 00:00:00" becomes a plain date. In a DATE column
    // a time part is dropped.
    if (kind == FieldKind::Date || !m->time || *m->time == QTime(0, 0))
        return SheetCell::fromDate(m->date);
    return SheetCell::fromDateTime(m->date, *m->time);
}

// Excel shows these as they are inside a date format; others are escaped.
void appendLiteral(QString& out, QChar c) {
    if (!QStringLiteral(" -/:.").contains(c))
        out += QLatin1Char('\\');
    out += c;
}

// Goes through the format token by token and appends the Excel form of each. Callers start with
// nesting 0; an included format is converted by the same function at nesting 1, where further
// includes yield nothing, so a short date format that itself holds "ddddd" cannot recurse without
// end.
QString convertDateFormat(const QString& pascal, const FormatSettings& fs, int nesting) {
    // A quoted literal, an am/pm marker, a run of one token letter, or any
    // other character.
    static const QRegularExpression tokens(
        QStringLiteral(R"('[^']*'?|"[^"]*"?|am/pm|a/p|ampm|([cdhmnstyz])\1*|.)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString shortDate =
        fs.ShortDateFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : fs.ShortDateFormat;
    const QString longTime =
        fs.LongTimeFormat.isEmpty() ? QStringLiteral("hh:nn:ss") : fs.LongTimeFormat;
    // A format included by "ddddd", "c" or "t" includes no further one.
    const auto include = [&](const QString& format) {
        return nesting > 0 ? QString() : convertDateFormat(format, fs, nesting + 1);
    };
    QString out;
    for (auto it = tokens.globalMatch(pascal); it.hasNext();) {
        const QString t = it.next().captured();
        const auto n = static_cast<int>(t.size());
        const auto repeat = [&](char c, int count) { out += QString(count, QLatin1Char(c)); };
        // A character outside Latin-1 turns into 0 here and is handled as a literal by the default
        // branch.
        switch (t[0].toLower().toLatin1()) {
        case '\'':
        case '"':
            // The quotes are dropped: a closed literal loses both ends, while one left open runs
            // to the end of the format and loses only its first character.
            for (const QChar c : t.mid(1, t.size() > 1 && t.back() == t[0] ? n - 2 : n - 1))
                appendLiteral(out, c);
            break;
        case 'a':
            // A lone "a" is ordinary text; three characters can only be "a/p", and the longer
            // markers are "ampm" and "am/pm".
            if (n == 1)
                appendLiteral(out, t[0]);
            else
                out += n == 3 ? QStringLiteral("A/P") : QStringLiteral("AM/PM");
            break;
        case '/':
            // The slash stands for the configured separator: with "." as separator "dd/mm/yyyy"
            // becomes "dd.mm.yyyy".
            appendLiteral(out, fs.DateSeparator);
            break;
        case ':':
            appendLiteral(out, fs.TimeSeparator);
            break;
        case 'y':
            // Excel knows two or four year digits, so "y" gives "yy" and "yyy" gives "yyyy".
            repeat('y', n > 2 ? 4 : 2);
            break;
        case 'm': // after an hour Excel reads m as minutes, as Pascal does
            repeat('m', std::min(n, 4));
            break;
        case 'd':
            // One to four letters mean the same in Excel; from five on they stand for the whole
            // short date format.
            out += n <= 4 ? QString(n, QLatin1Char('d')) : include(shortDate);
            break;
        case 'h':
            repeat('h', std::min(n, 2));
            break;
        case 'n':
            // Pascal's minutes become Excel's m, which is read as minutes next to hours or
            // seconds: "hh:nn:ss" gives "hh:mm:ss".
            repeat('m', std::min(n, 2));
            break;
        case 's':
            repeat('s', std::min(n, 2));
            break;
        case 'z':
            // Excel writes fractions of a second as zeros, so "ss.zzz" becomes "ss.000".
            repeat('0', std::min(n, 3));
            break;
        case 't':
            out += include(n == 1 ? QStringLiteral("hh:nn") : longTime);
            break;
        case 'c':
            out += include(shortDate) + QLatin1Char(' ') + include(longTime);
            break;
        default:
            appendLiteral(out, t[0]);
            break;
        }
    }
    return out;
}

bool isNumber(const Value& value) {
    return value.type() == Value::Type::Integer || value.type() == Value::Type::Real;
}

// With `storedOnly` (a record is being typed), the rows as they are stored:
// a row not yet saved is left out, a row being changed shows its stored
// values.
template <typename Writer>
void writeSheet(Writer& writer, const Dataset& dataset, const std::vector<int>& columns,
                bool storedOnly) {
    // The entries of columns are positions in this list, used unchecked, so the caller must pass
    // valid ones.
    const auto& all = dataset.columns();
    std::vector<SheetCell> cells;
    cells.reserve(columns.size());
    for (const int c : columns)
        cells.push_back(SheetCell::fromText(all[static_cast<std::size_t>(c)].name));
    writer.appendRow(cells);
    for (int r = 0; r < dataset.recordCount(); ++r) {
        const Row row = dataset.row(r);
        const RowState state = row.state();
        // An inserted row has no stored values to show.
        if (storedOnly && state == RowState::Inserted)
            continue;
        // Any other state but Unchanged means the current values may differ from the stored ones,
        // so the old values are read.
        const bool stored = storedOnly && state != RowState::Unchanged;
        cells.clear();
        for (const int c : columns)
            cells.push_back(exportCell(stored ? row.oldValue(c) : row.value(c),
                                       all[static_cast<std::size_t>(c)].kind));
        writer.appendRow(cells);
    }
}

} // namespace

QString excelDateFormat(const QString& pascalFormat, const FormatSettings& fs) {
    return convertDateFormat(pascalFormat, fs, 0);
}

SheetFormats sheetFormats(const FormatSettings& fs) {
    // These tokens stand for the short date, the short date with the long time, and the long time,
    // so the cells follow the configured formats.
    return {excelDateFormat(QStringLiteral("ddddd"), fs), excelDateFormat(QStringLiteral("c"), fs),
            excelDateFormat(QStringLiteral("tt"), fs)};
}

QString exportFileName(const QString& chosen) {
    // "sales" becomes "sales.xls", while "sales.xlsx" stays and later selects the other writer.
    return chosen.endsWith(kXls) || chosen.endsWith(kXlsx) ? chosen : chosen + kXls;
}

SheetCell exportCell(const Value& value, FieldKind kind) {
    // Null gives an empty cell, which keeps it apart from zero and false.
    if (value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Float:
    case FieldKind::Untyped:
        // A value whose type does not fit its column's kind leaves the switch and is written as
        // text.
        if (isNumber(value))
            return SheetCell::fromNumber(value.toDouble(0));
        break;
    case FieldKind::Boolean:
        if (isNumber(value))
            return SheetCell::fromBoolean(value.toDouble(0) != 0);
        break;
    case FieldKind::Date:
    case FieldKind::DateTime:
        if (isNumber(value))
            return SheetCell::fromNumber(value.toDouble(0));
        if (value.type() == Value::Type::Text)
            return momentCell(value.text(), kind);
        break;
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Blob:
        // These kinds stay text even when they look like numbers, so "007" keeps its zeros.
        break;
    }
    return SheetCell::fromText(value.toString());
}

void exportDataset(Dataset& dataset, const QStringList& columns, const QString& path,
                   const FormatSettings& formats) {
    if (!dataset.isOpen())
        throw EDatabaseError(QStringLiteral("Dataset not in browse mode"));
    // A record being typed stays as it is: no move (a move would post it),
    // and the file gets the rows as they are stored.
    const bool typing = dataset.state() != Dataset::State::Browse;
    std::vector<int> indexes;
    // An empty list means all columns in dataset order; otherwise the caller's order is kept.
    if (columns.isEmpty()) {
        for (int c = 0; c < static_cast<int>(dataset.columns().size()); ++c)
            indexes.push_back(c);
    }
    for (const QString& name : columns) {
        const int c = dataset.columnIndex(name);
        // An unknown name stops the export before a writer is created, so no file is touched.
        if (c < 0)
            throw EDatabaseError(
                QStringLiteral("%1: field not found: \"%2\"").arg(dataset.name(), name));
        indexes.push_back(c);
    }

    if (!typing)
        dataset.first();
    const SheetFormats dateFormats = sheetFormats(formats);
    if (path.endsWith(kXlsx)) {
        XlsxWriter writer(dateFormats);
        writeSheet(writer, dataset, indexes, typing);
        writer.save(path);
    } else {
        XlsWriter writer(dateFormats);
        writeSheet(writer, dataset, indexes, typing);
        writer.save(path);
    }
    // After an export in browse mode the cursor is on the last record; the earlier position is not
    // restored.
    if (!typing)
        dataset.last();
}


SpreadsheetExport::SpreadsheetExport(const TextTable& texts, const FormatSettings& formats,
                                     const Platform& platform, ErrorReport& report)
    : texts_(texts), formats_(formats), platform_(platform), report_(report) {}

void SpreadsheetExport::run(const char* calledBy, Dataset& dataset, const QStringList& columns) {
    guarded(report_, calledBy, [&] {
        Dialogs& dialogs = platform_.dialogs;
        Dialogs::FileChoice choice;
        choice.filter = QStringLiteral("MS Excel file|*.xls|MS Excel file|*.xlsx");
        choice.initialDir = platform_.programFolder;
        const std::optional<QString> chosen = dialogs.saveFile(choice);
        if (!chosen || chosen->isEmpty())
            return;
        // The ending is added before the check for an existing file, since the name really written
        // may differ from the one chosen in the dialog.
        const QString path = exportFileName(*chosen);
        if (QFileInfo::exists(path) &&
            dialogs.showMessage(texts_, "msg_125", "msg_126", Dialogs::Kind::Confirmation,
                                Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        // If this throws, the success message below is skipped and the error is handled under the
        // name in calledBy.
        exportDataset(dataset, columns, path, formats_);
        dialogs.showMessage(texts_, "msg_125", "msg_124", Dialogs::Kind::Information, Dialogs::Ok);
    });
}
