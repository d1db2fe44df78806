#include "core/xlswriter.h"

#include "core/exceptions.h"
#include "core/refusal.h"
#include "core/xlsxwriter.h"
#include "support/filesizelimit.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<SheetCell>>;

// Reads a workbook with outside readers (xlrd for .xls, openpyxl for .xlsx)
// and prints, as JSON, the sheet names, the sheet's size and the cells of the
// rows asked for (all when none are named): null for an empty cell, else
// [kind, value] with kind text, number, bool or date; a date is
// [year, month, day, hour, minute, second] (zeros for the date of a time
// alone) followed by its number format.
const char* const kReader = R"(
import sys, json, datetime
path = sys.argv[1]
def xls():
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    def cell(r, c):
        x = sheet.cell(r, c)
        if x.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK): return None
        if x.ctype == xlrd.XL_CELL_TEXT: return ['text', x.value]
        if x.ctype == xlrd.XL_CELL_NUMBER: return ['number', x.value]
        if x.ctype == xlrd.XL_CELL_BOOLEAN: return ['bool', bool(x.value)]
        if x.ctype == xlrd.XL_CELL_DATE:
            code = book.format_map[book.xf_list[x.xf_index].format_key].format_str
            return ['date', list(xlrd.xldate_as_tuple(x.value, book.datemode)), code]
        return ['other', x.ctype]
    return book.sheet_names(), sheet.nrows, sheet.ncols, cell
def xlsx():
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    def cell(r, c):
        x = sheet.cell(r + 1, c + 1)
        v = x.value
        if v is None: return None
        if isinstance(v, bool): return ['bool', v]
        if isinstance(v, datetime.datetime):
            day = [0, 0, 0] if v.date() == datetime.date(1899, 12, 30) else [v.year, v.month, v.day]
            return ['date', day + [v.hour, v.minute, v.second], x.number_format]
        if isinstance(v, datetime.time): return ['date', [0, 0, 0, v.hour, v.minute, v.second], x.number_format]
        if isinstance(v, (int, float)): return ['number', float(v)]
        if isinstance(v, str): return ['text', v]
        return ['other', repr(v)]
    rows = sheet.max_row if sheet.max_column > 1 or sheet.cell(1, 1).value is not None else 0
    return book.sheetnames, rows, sheet.max_column if rows else 0, cell
names, nrows, ncols, cell = xlsx() if path.endswith('.xlsx') else xls()
wanted = [int(r) for r in sys.argv[2].split(',')] if len(sys.argv) > 2 else range(nrows)
print(json.dumps({'sheets': names, 'nrows': nrows, 'ncols': ncols,
                  'rows': [[cell(r, c) for c in range(ncols)] for r in wanted]}))
)";

QJsonObject readBack(const QString& path, const QString& rows = {}) {
    QStringList args{QStringLiteral("-c"), QString::fromUtf8(kReader), path};
    if (!rows.isEmpty())
        args << rows;
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), args);
    if (!reader.waitForFinished(300000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "reading " << path.toStdString()
                      << " failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

void write(const QString& path, const Rows& rows, const SheetFormats& formats = {}) {
    if (path.endsWith(QStringLiteral(".xlsx"))) {
        XlsxWriter writer(formats);
        for (const auto& row : rows)
            writer.appendRow(row);
        writer.save(path);
    } else {
        XlsWriter writer(formats);
        for (const auto& row : rows)
            writer.appendRow(row);
        writer.save(path);
    }
}

QJsonValue text(const QString& s) {
    return QJsonArray{QStringLiteral("text"), s};
}
QJsonValue number(double v) {
    return QJsonArray{QStringLiteral("number"), v};
}
QJsonValue boolean(bool v) {
    return QJsonArray{QStringLiteral("bool"), v};
}
QJsonValue date(std::initializer_list<int> parts, const QString& format) {
    QJsonArray tuple;
    for (const int p : parts)
        tuple.append(p);
    return QJsonArray{QStringLiteral("date"), tuple, format};
}

std::string json(const QJsonValue& v) {
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

// Both workbook formats must hold the same content.
class Workbook : public ::testing::TestWithParam<const char*> {
protected:
    QString file(const QString& base) const {
        return folder.file(base + QLatin1String(GetParam()));
    }
    TempFolder folder;
};

INSTANTIATE_TEST_SUITE_P(Formats, Workbook, ::testing::Values(".xls", ".xlsx"),
                         [](const auto& format) { return std::string(format.param + 1); });

// Writes one row per kind of cell and reads the file back with an outside
// reader: each cell holds its type, its value and its number format.
void expectCellsReadBack(const QString& path) {
    const QString longText = QStringLiteral("0123456789").repeated(30);
    const QString tooLong = QStringLiteral("é").repeated(XlsWriter::kMaxTextLength - 1) +
                            QStringLiteral("🚗"); // cut before the pair, not through it
    const SheetFormats formats{QStringLiteral("dd.mm.yyyy"), QStringLiteral("dd.mm.yyyy hh:mm"),
                               QStringLiteral("hh:mm:ss")};
    const struct {
        const char* label;
        SheetCell cell;
        QJsonValue expected;
    } cases[] = {
        {"whole number", SheetCell::fromNumber(42), number(42)},
        {"negative", SheetCell::fromNumber(-7), number(-7)},
        {"largest compact whole", SheetCell::fromNumber(536870911), number(536870911)},
        {"past compact whole", SheetCell::fromNumber(536870912), number(536870912)},
        {"15 digits", SheetCell::fromNumber(999999999999999), number(999999999999999)},
        {"real", SheetCell::fromNumber(3.14159), number(3.14159)},
        {"half", SheetCell::fromNumber(0.5), number(0.5)},
        {"tiny", SheetCell::fromNumber(-1.25e-300), number(-1.25e-300)},
        {"text", SheetCell::fromText(QStringLiteral("Diesel")), text(QStringLiteral("Diesel"))},
        {"latin-1 accents", SheetCell::fromText(QStringLiteral("Müller Ñandú é")),
         text(QStringLiteral("Müller Ñandú é"))},
        {"beyond latin-1", SheetCell::fromText(QStringLiteral("Škoda Čačak ő €")),
         text(QStringLiteral("Škoda Čačak ő €"))},
        {"quotes and markup", SheetCell::fromText(QStringLiteral("say \"hi\" & it's <ok>")),
         text(QStringLiteral("say \"hi\" & it's <ok>"))},
        {"surrogate pair", SheetCell::fromText(QStringLiteral("car 🚗")),
         text(QStringLiteral("car 🚗"))},
        {"long text", SheetCell::fromText(longText), text(longText)},
        {"too long text", SheetCell::fromText(tooLong), text(tooLong.left(32766))},
        {"true", SheetCell::fromBoolean(true), boolean(true)},
        {"false", SheetCell::fromBoolean(false), boolean(false)},
        {"date", SheetCell::fromDate(QDate(2024, 2, 29)),
         date({2024, 2, 29, 0, 0, 0}, formats.date)},
        {"date and time", SheetCell::fromDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)),
         date({2024, 2, 29, 13, 45, 30}, formats.dateTime)},
        {"time", SheetCell::fromTime(QTime(8, 5)), date({0, 0, 0, 8, 5, 0}, formats.time)},
        {"empty", SheetCell{}, QJsonValue::Null},
        {"empty text", SheetCell::fromText({}), QJsonValue::Null},
    };
    Rows rows;
    for (const auto& c : cases)
        rows.push_back({SheetCell::fromText(QString::fromUtf8(c.label)), c.cell});
    write(path, rows, formats);

    const QJsonObject book = readBack(path);
    EXPECT_EQ(book[u"sheets"].toArray(), QJsonArray{QStringLiteral("Sheet")});
    const QJsonArray read = book[u"rows"].toArray();
    ASSERT_EQ(read.size(), static_cast<qsizetype>(std::size(cases)));
    for (qsizetype i = 0; i < read.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.label);
        const QJsonArray row = read[i].toArray();
        EXPECT_EQ(row[0], text(QString::fromUtf8(c.label)));
        EXPECT_EQ(row[1], c.expected) << json(row[1]) << " instead of " << json(c.expected);
    }
}

TEST_P(Workbook, CellsReadBackWithTheirTypesValuesAndFormats) {
    expectCellsReadBack(file(QStringLiteral("cells")));
}

// The C library's locale as a German desktop sets it for the process; the
// earlier one comes back at the end.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name)
        : previous_(std::setlocale(LC_ALL, nullptr)), set_(std::setlocale(LC_ALL, name)) {}
    ~ProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool set() const { return set_ != nullptr; }

private:
    std::string previous_;
    const char* set_;
};

// A desktop whose numbers have a decimal comma writes the same workbook:
// a spreadsheet's numbers and dates are written with a point whatever the
// locale.
TEST_P(Workbook, UnderAGermanLocaleCellsReadBackTheSame) {
    const ProcessLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.set()) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh "
                                 "makes it)";
    char decimal[8];
    std::snprintf(decimal, sizeof decimal, "%.1f", 0.5);
    ASSERT_STREQ(decimal, "0,5") << "the locale does not write a decimal comma";
    expectCellsReadBack(file(QStringLiteral("german")));
}

TEST_P(Workbook, EmptySheetIsStillAWorkbookWithItsSheet) {
    const QString path = file(QStringLiteral("empty"));
    write(path, {});
    const QJsonObject book = readBack(path);
    EXPECT_EQ(book[u"sheets"].toArray(), QJsonArray{QStringLiteral("Sheet")});
    EXPECT_EQ(book[u"nrows"].toInt(-1), 0);
}

// Thousands of distinct texts fill the string table past many continued
// records (one text of emoji crosses a record boundary in the middle of the
// run), and the file well past the mini-stream cutoff and one allocation
// sector.
TEST_P(Workbook, ThousandsOfRowsWithDistinctTexts) {
    const int count = 5000;
    const QString emoji = QStringLiteral("🚗").repeated(10000);
    Rows rows{{SheetCell::fromText(QStringLiteral("N")), SheetCell::fromText(QStringLiteral("T")),
               SheetCell::fromText(QStringLiteral("D")), SheetCell::fromText(emoji)}};
    const auto label = [](int n) { return QStringLiteral("Fahrzeug Nr. %1 – Škoda").arg(n); };
    for (int n = 1; n <= count; ++n)
        rows.push_back({SheetCell::fromNumber(n * 1.5), SheetCell::fromText(label(n)),
                        SheetCell::fromDate(QDate(2020, 1, 1).addDays(n)),
                        SheetCell::fromText(QStringLiteral("shared"))});
    const QString path = file(QStringLiteral("many"));
    write(path, rows);
    if (path.endsWith(QStringLiteral(".xls"))) {
        EXPECT_GT(QFileInfo(path).size(), 512 * 128 * 4); // several allocation sectors
    }

    const QJsonObject book = readBack(path);
    ASSERT_EQ(book[u"nrows"].toInt(), count + 1);
    const QJsonArray read = book[u"rows"].toArray();
    EXPECT_EQ(read[0].toArray()[3], text(emoji));
    for (int n = 1; n <= count; ++n) {
        const QJsonArray row = read[n].toArray();
        const QDate d = QDate(2020, 1, 1).addDays(n);
        ASSERT_EQ(row, (QJsonArray{number(n * 1.5), text(label(n)),
                                   date({d.year(), d.month(), d.day(), 0, 0, 0},
                                        QStringLiteral("dd/mm/yyyy")),
                                   text(QStringLiteral("shared"))}))
            << "row " << n;
    }
}

TEST_P(Workbook, SaveWhereNoFileCanBeMadeFailsWithTheFileName) {
    folder.write(QStringLiteral("plain"), "not a folder");
    const QString path = file(QStringLiteral("plain/book"));
    try {
        write(path, {{SheetCell::fromNumber(1)}});
        ADD_FAILURE() << "saved into a file";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}

// A disk that fills up while the workbook is written: the save is refused
// as a full disk, naming the file and its folder, and an earlier file of
// that name is neither truncated nor replaced.
TEST_P(Workbook, AFullDiskFailsTheSaveAndKeepsTheEarlierFile) {
    const QString name = QStringLiteral("book") + QLatin1String(GetParam());
    folder.write(name, "earlier file");
    const QString path = folder.file(name);
    Rows rows;
    for (int r = 0; r < 200; ++r)
        rows.push_back({SheetCell::fromNumber(r), SheetCell::fromText(QString::number(r * 7919))});
    try {
        const FileSizeLimit fullDisk(4096);
        if (!fullDisk.active())
            GTEST_SKIP() << "the file size limit cannot be set";
        write(path, rows);
        ADD_FAILURE() << "saved on a full disk";
    } catch (const ERefused& e) {
        // The .xlsx library builds the workbook among the system's
        // temporary files first: the disk there is the one that filled up.
        const QString full = path.endsWith(QStringLiteral(".xlsx")) ? QDir::tempPath()
                                                                    : folder.path();
        EXPECT_STREQ(e.textId(), "disk_1");
        EXPECT_EQ(e.args(), (QStringList{QDir::toNativeSeparators(path),
                                         QDir::toNativeSeparators(full)}));
    }
    EXPECT_EQ(folder.read(name), QByteArray("earlier file"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

TEST(SheetLimits, RowsAndColumnsPastTheFormatAreRefused) {
    const struct {
        const char* what;
        bool xlsx;
        int rows;    // rows appended before the one tried
        int columns; // cells of the row tried
        bool refused;
    } cases[] = {
        {"last xls row", false, 65535, 1, false},   {"xls row past", false, 65536, 1, true},
        {"xls widest", false, 0, 256, false},       {"xls too wide", false, 0, 257, true},
        {"last xlsx row", true, 1048575, 1, false}, {"xlsx row past", true, 1048576, 1, true},
        {"xlsx widest", true, 0, 16384, false},     {"xlsx too wide", true, 0, 16385, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SheetCell> row(static_cast<std::size_t>(c.columns),
                                         SheetCell::fromNumber(1));
        const auto attempt = [&](auto& writer) {
            for (int r = 0; r < c.rows; ++r)
                writer.appendRow({});
            if (c.refused) {
                EXPECT_THROW(writer.appendRow(row), EInOutError);
                EXPECT_EQ(writer.rowCount(), c.rows);
            } else {
                EXPECT_NO_THROW(writer.appendRow(row));
            }
        };
        if (c.xlsx) {
            XlsxWriter writer;
            attempt(writer);
        } else {
            XlsWriter writer;
            attempt(writer);
        }
    }
}

// A full sheet needs more allocation sectors than the compound file's header
// lists (109 of 128 sectors each, about 7 MB); the rest go to DIFAT sectors.
TEST(XlsWriter, FullSheetBeyondTheHeadersAllocationTable) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("full.xls"));
    XlsWriter writer;
    const int columns = 9;
    for (int r = 0; r < XlsWriter::kMaxRows; ++r) {
        std::vector<SheetCell> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(SheetCell::fromNumber(r * 10.0 + c));
        writer.appendRow(row);
    }
    EXPECT_THROW(writer.appendRow({SheetCell::fromNumber(0)}), EInOutError);
    writer.save(path);
    EXPECT_GT(QFileInfo(path).size(), 109LL * 128 * 512);

    const QJsonObject book = readBack(path, QStringLiteral("0,32768,65535"));
    EXPECT_EQ(book[u"nrows"].toInt(), XlsWriter::kMaxRows);
    EXPECT_EQ(book[u"ncols"].toInt(), columns);
    const QJsonArray read = book[u"rows"].toArray();
    for (const int r : {0, 32768, 65535}) {
        const QJsonArray row = read[r == 0 ? 0 : r == 32768 ? 1 : 2].toArray();
        EXPECT_EQ(row[0], number(r * 10.0)) << "row " << r;
        EXPECT_EQ(row[8], number(r * 10.0 + 8)) << "row " << r;
    }
}

TEST(SerialDate, DaysSinceTheSpreadsheetEpoch) {
    EXPECT_EQ(serialDate(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(serialDate(QDate(1900, 3, 1)), 61);
    EXPECT_EQ(serialDate(QDate(2024, 1, 1)), 45292);
    EXPECT_DOUBLE_EQ(SheetCell::fromDateTime(QDate(2024, 1, 1), QTime(18, 0)).number, 45292.75);
}

} // namespace
