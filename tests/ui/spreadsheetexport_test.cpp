/*
 * Checks how a dataset is exported to an .xls or .xlsx workbook, first through the helpers that
 * complete the file name, translate date formats and turn a stored value into a cell, then through
 * whole exports. The whole exports share a fixture with an in-memory table, a temporary folder and
 * scripted dialogs. Each such test first sets the dialogs it expects, in the order they come, then
 * runs the exporter, and then looks at the files, the dialogs shown and the dataset. Written
 * workbooks are read back by a Python script, so the check does not depend on the code that wrote
 * them.
 */
#include "ui/spreadsheetexport.h"

#include "base/errorreport.h"
#include "base/platform.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "support/fakeplatform.h"
#include "support/filesizelimit.h"
#include "support/fixedclock.h"
#include "support/qtprinters.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The sheet name and the cells of a workbook as one line per row, cells
// separated by " | ": "" for an empty cell, "n:40.5", "t:text", "b:True",
// "d:2026-03-05 07:08:09 [dd/mm/yyyy hh:mm:ss]" (zeros for the date of a
// time alone). Read by xlrd for .xls and openpyxl for .xlsx.
const char* const kSheetReader = R"(
import sys, json, datetime
path = sys.argv[1]
def moment(t, fmt):
    return 'd:%04d-%02d-%02d %02d:%02d:%02d [%s]' % (tuple(t) + (fmt,))
if path.endswith('.xlsx'):
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    def show(c):
        v = c.value
        if v is None: return ''
        if isinstance(v, bool): return 'b:%s' % v
        if isinstance(v, datetime.datetime):
            day = (0, 0, 0) if v.date() == datetime.date(1899, 12, 30) else (v.year, v.month, v.day)
            return moment(day + (v.hour, v.minute, v.second), c.number_format)
        if isinstance(v, datetime.time): return moment((0, 0, 0, v.hour, v.minute, v.second), c.number_format)
        if isinstance(v, str): return 't:' + v
        return 'n:%r' % float(v)
    lines = [' | '.join(show(c) for c in row) for row in sheet.iter_rows()]
    name = sheet.title
else:
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    def show(c):
        if c.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK): return ''
        if c.ctype == xlrd.XL_CELL_BOOLEAN: return 'b:%s' % bool(c.value)
        if c.ctype == xlrd.XL_CELL_DATE:
            fmt = book.format_map[book.xf_list[c.xf_index].format_key].format_str
            return moment(xlrd.xldate_as_tuple(c.value, book.datemode), fmt)
        if c.ctype == xlrd.XL_CELL_TEXT: return 't:' + c.value
        return 'n:%r' % c.value
    lines = [' | '.join(show(c) for c in sheet.row(r)) for r in range(sheet.nrows)]
    name = sheet.name
print(json.dumps([name] + lines))
)";

// Returns the sheet name followed by one string per row, taken from the JSON array the script
// prints. A reader that times out or exits with an error is recorded as a failure and gives an
// empty list, which cannot equal an expected sheet because that holds at least the sheet name.
QStringList readSheet(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kSheetReader), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "reading " << path.toStdString()
                      << " failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    QStringList out;
    for (const auto& line : QJsonDocument::fromJson(reader.readAllStandardOutput()).array())
        out << line.toString();
    return out;
}

// The first four bytes show the real format whatever the file is called. A file that cannot be
// opened gives an empty array, which matches neither constant below.
QByteArray magic(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
}

// An .xls workbook is stored in a compound file and an .xlsx workbook in a zip package, so these
// leading bytes tell the two apart.
const QByteArray kCompoundFile("\xD0\xCF\x11\xE0", 4);
const QByteArray kZip("PK\x03\x04", 4);

// The comparison is case-sensitive and looks only at the end of the name. The ending is added and
// never replaces anything, which is why "fleet.XLS" becomes "fleet.XLS.xls" and "fleet." gets two
// dots.
TEST(ExportFileName, XlsAppendedUnlessTheNameEndsInXlsOrXlsxExactly) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/data/fleet", "/data/fleet.xls"},
        {"/data/fleet.xls", "/data/fleet.xls"},
        {"/data/fleet.xlsx", "/data/fleet.xlsx"},
        {"/data/fleet.XLS", "/data/fleet.XLS.xls"},
        {"/data/fleet.Xlsx", "/data/fleet.Xlsx.xls"},
        {"/data/fleet.csv", "/data/fleet.csv.xls"},
        {"/data/fleet.xls.bak", "/data/fleet.xls.bak.xls"},
        {"/data/fleet.", "/data/fleet..xls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportFileName(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written))
            << c.chosen;
}

// Covers the places where the two notations differ. Minutes are nn in the source but mm in Excel,
// "/" stands for the configured date separator, and zzz becomes 000. Quoted text is escaped letter
// by letter, since the d of 'de' would otherwise be read as a day code. The short forms are
// expanded from the settings: with dots, "ddddd" gives the short date "d.m.yyyy", and "c" gives
// that date followed by the time.
TEST(ExcelDateFormat, PascalTokensBecomeExcelCodes) {
    FormatSettings dots;
    dots.DateSeparator = QLatin1Char('.');
    dots.ShortDateFormat = QStringLiteral("d/m/yyyy");
    const FormatSettings plain;
    const struct {
        const char* pascal;
        // A reference, so both settings objects have to be declared before the table and outlive
        // it.
        const FormatSettings& fs;
        const char* excel;
    } cases[] = {
        {"dd/mm/yyyy", plain, "dd/mm/yyyy"},
        {"dd/mm/yyyy", dots, "dd.mm.yyyy"},
        {"YYYY-MM-DD", plain, "yyyy-mm-dd"},
        {"d/m/yy", plain, "d/m/yy"},
        {"hh:nn:ss", plain, "hh:mm:ss"},
        {"h:nn am/pm", plain, "h:mm AM/PM"},
        {"h:nn ampm", plain, "h:mm AM/PM"},
        {"dddd d mmmm 'de' yyyy", plain, "dddd d mmmm \\d\\e yyyy"},
        {"ddddd", dots, "d.m.yyyy"},
        {"c", dots, "d.m.yyyy hh:mm:ss"},
        {"tt", plain, "hh:mm:ss"},
        {"hh:nn:ss.zzz", plain, "hh:mm:ss.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pascal);
        EXPECT_EQ(excelDateFormat(QString::fromUtf8(c.pascal), c.fs), QString::fromUtf8(c.excel));
    }
    // The three formats used for cells follow the same settings: the date separator and short date
    // reach both date and dateTime, while time is unaffected by them.
    const SheetFormats formats = sheetFormats(dots);
    EXPECT_EQ(formats.date, QStringLiteral("d.m.yyyy"));
    EXPECT_EQ(formats.dateTime, QStringLiteral("d.m.yyyy hh:mm:ss"));
    EXPECT_EQ(formats.time, QStringLiteral("hh:mm:ss"));
}

// The column kind decides the cell type only as far as the stored value fits it. A value that does
// not fit is kept as text or as a plain number instead of being dropped, such as "n/a" in an
// integer column or 45000 in a date column. A date column cuts off the time of day, while a date
// and time column narrows to a date at midnight and to a time when the day is missing or is
// 1899-12-30.
TEST(ExportCell, StoredValuesBecomeCellsByTheColumnKind) {
    using T = SheetCell::Type;
    // Days counted from 1899-12-30, with the time as a fraction: 18:00 on this day is 46086 +
    // 18/24 = 46086.75. The same count gives 61 for 1900-03-01. Excel has a 29 February 1900 that
    // never existed, so its numbering differs before that day and earlier dates are expected as
    // text.
    const double day = 46086; // 2026-03-05
    const struct {
        const char* what;
        Value value;
        FieldKind kind;
        T type;
        double number;
        const char* text;
    } cases[] = {
        {"null", Value(), FieldKind::Integer, T::Empty, 0, ""},
        {"null text", Value(), FieldKind::String, T::Empty, 0, ""},
        {"integer", Value(7), FieldKind::Integer, T::Number, 7, ""},
        {"real", Value(40.5), FieldKind::Float, T::Number, 40.5, ""},
        {"whole real", Value(35), FieldKind::Float, T::Number, 35, ""},
        {"text in a number column", Value("n/a"), FieldKind::Integer, T::Text, 0, "n/a"},
        {"true", Value(1), FieldKind::Boolean, T::Boolean, 1, ""},
        {"false", Value(0), FieldKind::Boolean, T::Boolean, 0, ""},
        {"text in a flag column", Value("yes"), FieldKind::Boolean, T::Text, 0, "yes"},
        {"date", Value("2026-03-05"), FieldKind::Date, T::Date, day, ""},
        {"date with a time", Value("2026-03-05 18:00:00"), FieldKind::Date, T::Date, day, ""},
        {"date and time", Value("2026-03-05 18:00:00"), FieldKind::DateTime, T::DateTime,
         day + 0.75, ""},
        {"date and time with T", Value("2026-03-05T18:00"), FieldKind::DateTime, T::DateTime,
         day + 0.75, ""},
        {"midnight", Value("2026-03-05 00:00:00"), FieldKind::DateTime, T::Date, day, ""},
        {"date alone", Value("2026-03-05"), FieldKind::DateTime, T::Date, day, ""},
        {"time alone", Value("06:00:00"), FieldKind::DateTime, T::Time, 0.25, ""},
        {"time of day zero", Value("1899-12-30 12:00:00"), FieldKind::DateTime, T::Time, 0.5, ""},
        {"before the serial dates", Value("1900-02-28"), FieldKind::Date, T::Text, 0, "1900-02-28"},
        {"first serial date", Value("1900-03-01"), FieldKind::Date, T::Date, 61, ""},
        {"not a date", Value("31/12/2025"), FieldKind::Date, T::Text, 0, "31/12/2025"},
        {"bad time", Value("2026-03-05 25:00:00"), FieldKind::DateTime, T::Text, 0,
         "2026-03-05 25:00:00"},
        {"number in a date column", Value(45000), FieldKind::Date, T::Number, 45000, ""},
        {"varchar", Value("Škoda"), FieldKind::String, T::Text, 0, "Škoda"},
        {"number in a text column", Value(12.5), FieldKind::Memo, T::Text, 0, "12.5"},
        {"empty text", Value(""), FieldKind::String, T::Empty, 0, ""},
        {"blob", Value(QByteArray("PDF\xC3\xA9")), FieldKind::Blob, T::Text, 0, "PDFé"},
        {"untyped number", Value(3), FieldKind::Untyped, T::Number, 3, ""},
        {"untyped text", Value("x"), FieldKind::Untyped, T::Text, 0, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SheetCell cell = exportCell(c.value, c.kind);
        EXPECT_EQ(cell.type, c.type);
        // The field a cell type does not use is checked as well: number has to be 0 for text and
        // empty cells, and text has to be empty for the others.
        EXPECT_DOUBLE_EQ(cell.number, c.number);
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
    }
}

// The shared setting for whole exports: a table whose rows each cover a different case, a filter
// and a sort that the export has to respect, and an exporter wired to scripted dialogs instead of
// real ones.
class ExportProcedure : public ::testing::Test {
protected:
    ExportProcedure() {
        folder.enter();
        db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
        // Row 1 fills every column, row 2 holds only NULL beside its ID, and row 3 is the one the
        // filter hides. Row 4 has a midnight STAMP, which is exported as a date alone, and row 5
        // has a STAMP without a date.
        db.exec(QStringLiteral(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(40), NOTE TEXT, QTY DOUBLE, "
            "DONE BOOLEAN, DAY DATE, STAMP DATETIME, FILE BLOB);"
            "INSERT INTO T VALUES (1, 'Škoda \"Octavia\"', 'first', 40.5, 1, '2026-03-05', "
            "'2026-03-05 07:08:09', x'414243');"
            "INSERT INTO T VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO T VALUES (3, 'hidden', '', 1, 0, NULL, NULL, NULL);"
            "INSERT INTO T VALUES (4, 'Müller', 'x', 12, 0, '2025-12-31', "
            "'2025-12-31 00:00:00', NULL);"
            "INSERT INTO T VALUES (5, 'Time', NULL, -3, NULL, NULL, '08:30:00', NULL);"));
        ds.open(db);
        ds.setFilter([](const Row& r) { return r.value(u"NAME") != Value("hidden"); },
                     QStringLiteral("NAME <> 'hidden'"));
        // Sorts by the first column, ID, in descending order, so the visible rows come as 5, 4, 2,
        // 1. This differs from the stored order and shows that the export follows the view.
        ds.setSort({{0, true}});
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Call this after the expectations for the save dialog and any overwrite question, because the
    // success message is the last dialog of a run.
    void expectSuccess() {
        dialogs.expectMessage(QStringLiteral("Exporting..."),
                              QStringLiteral("Exporting has been successfully finished"));
    }
    // Gives no message text here; the failure test checks the wording through the error report
    // instead.
    void expectError() { dialogs.expectMessage(texts.text("errmsg_1"), {}); }

    // An empty column list exports all columns of the dataset in their own order. The first
    // argument is the handler name that the error report gives back as CalledBy().
    void run(const QStringList& columns = {}) { exporter.run("btnExport7Click", ds, columns); }

    // The visible rows, last ID first, in the columns of T.
    static QStringList expectedSheet() {
        // The sheet name comes first, then the heading row, then the rows. An empty cell leaves
        // nothing between its separators, so the row for ID 2 is its number followed by seven
        // empty cells. The midnight STAMP of ID 4 carries the date format without a time, and the
        // blob x'414243' appears as the text ABC.
        return {
            QStringLiteral("Sheet"),
            QStringLiteral("t:ID | t:NAME | t:NOTE | t:QTY | t:DONE | t:DAY | t:STAMP | t:FILE"),
            QStringLiteral("n:5.0 | t:Time |  | n:-3.0 |  |  | "
                           "d:0000-00-00 08:30:00 [hh:mm:ss] | "),
            QStringLiteral("n:4.0 | t:Müller | t:x | n:12.0 | b:False | "
                           "d:2025-12-31 00:00:00 [dd/mm/yyyy] | "
                           "d:2025-12-31 00:00:00 [dd/mm/yyyy] | "),
            QStringLiteral("n:2.0 |  |  |  |  |  |  | "),
            QStringLiteral("n:1.0 | t:Škoda \"Octavia\" | t:first | n:40.5 | b:True | "
                           "d:2026-03-05 00:00:00 [dd/mm/yyyy] | "
                           "d:2026-03-05 07:08:09 [dd/mm/yyyy hh:mm:ss] | t:ABC")};
    }

    // The order of these members matters: they are constructed from top to bottom, and platform,
    // report and exporter are built from members above them. The dataset comes after the
    // connection it is opened on, so it is destroyed first.
    TempFolder folder;
    TextTable texts;
    FormatSettings formats;
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    RecordingRestarter restarter;
    FixedClock clock;
    Platform platform{dialogs, opener, restarter, clock, QStringLiteral("/opt/rodavo")};
    ErrorReport report{dialogs, texts, formats, clock};
    SpreadsheetExport exporter{texts, formats, platform, report};
    Connection db;
    Dataset ds{QStringLiteral("tblOdo"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T")};
};

TEST_F(ExportProcedure, WritesTheVisibleRowsInTheChosenFormat) {
    const struct {
        const char* chosen;
        const char* written;
        const QByteArray& magic;
    } cases[] = {
        {"fleet", "fleet.xls", kCompoundFile},
        {"fleet.xls", "fleet.xls", kCompoundFile},
        {"fleet.xlsx", "fleet.xlsx", kZip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The first two cases write the same fleet.xls. Without the removal the second would meet
        // the overwrite question, which is not among the expected dialogs.
        QFile::remove(path(QString::fromUtf8(c.written)));
        dialogs.expectSaveFile(path(QString::fromUtf8(c.chosen)));
        expectSuccess();
        run();
        const QString written = path(QString::fromUtf8(c.written));
        EXPECT_EQ(magic(written), c.magic);
        EXPECT_EQ(readSheet(written), expectedSheet());
        EXPECT_EQ(ds.recNo(), ds.recordCount()); // rests on the last record
    }
    // Three runs with two dialogs each, the save dialog and the success message. Entry 0 is
    // therefore a save dialog and entry 1 the message that followed it.
    ASSERT_EQ(dialogs.shown().size(), 6u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("MS Excel file|*.xls|MS Excel file|*.xlsx"));
    EXPECT_EQ(dialogs.shown()[1].kind, Dialogs::Kind::Information);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("fleet.xls"), QStringLiteral("fleet.xlsx")}));
}

// The sheet has the columns in the order of the list, not of the table. The name "id" finds the
// column ID whatever its case, and the heading shows the dataset's spelling. The filter lets no
// row through, so only the heading is left.
TEST_F(ExportProcedure, ColumnListPicksAndOrdersTheColumnsAndTheHeadingStaysWithoutRows) {
    ds.setFilter([](const Row&) { return false; }, QStringLiteral("none"));
    dialogs.expectSaveFile(path(QStringLiteral("picked")));
    expectSuccess();
    run({QStringLiteral("QTY"), QStringLiteral("id")});
    EXPECT_EQ(readSheet(path(QStringLiteral("picked.xls"))),
              (QStringList{QStringLiteral("Sheet"), QStringLiteral("t:QTY | t:ID")}));
}

// A record being changed or added while Export is clicked stays as typed
// and unsaved; the file gets the rows as they are stored.
TEST_F(ExportProcedure, ARecordBeingTypedIsKeptAndTheStoredRowsAreWritten) {
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "adding" : "changing");
        // Starts both rounds from the same record, so that the position after the cancel can be
        // compared with a known one.
        ds.first();
        const int recNo = ds.recNo();
        if (adding)
            ds.append();
        else
            ds.edit();
        ds.setValue(u"NAME", Value(QStringLiteral("typed, not saved")));
        dialogs.expectSaveFile(path(QStringLiteral("typing")));
        // The first round creates typing.xls, so only the second one is asked about overwriting
        // it.
        if (QFile::exists(path(QStringLiteral("typing.xls"))))
            dialogs.expectMessage(QStringLiteral("Exporting..."), {}, Dialogs::Yes);
        expectSuccess();
        run();
        // The typed name must not appear, and in the adding round the new record must not show up
        // as an extra row.
        EXPECT_EQ(readSheet(path(QStringLiteral("typing.xls"))), expectedSheet());
        EXPECT_EQ(ds.state(), adding ? Dataset::State::Insert : Dataset::State::Edit);
        EXPECT_EQ(ds.value(u"NAME").toString(), QStringLiteral("typed, not saved"));
        ds.cancel();
        // Cancelling a change has to return to the record that was being edited, which also shows
        // that the export put the position back. The position after a cancelled append is not
        // compared.
        if (!adding) {
            EXPECT_EQ(ds.recNo(), recNo);
        }
    }
    // Nothing was posted to the database in either round, neither by the export nor by the cancel.
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST_F(ExportProcedure, CancelledDialogWritesAndShowsNothing) {
    // An empty optional stands for a dialog closed without choosing a file; the save dialog is
    // then the only one shown.
    dialogs.expectSaveFile(std::nullopt);
    run();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(ExportProcedure, ExistingFileIsReplacedOnlyAfterYes) {
    const QString target = path(QStringLiteral("fleet.xls"));
    for (const Dialogs::Button answer : {Dialogs::No, Dialogs::Yes}) {
        SCOPED_TRACE(answer == Dialogs::Yes ? "Yes" : "No");
        // Written anew in each round, so the answer Yes also starts from a file that is not a
        // workbook. The name chosen below has no ending, which means the question has to be about
        // the completed name, fleet.xls.
        folder.write(QStringLiteral("fleet.xls"), "earlier file");
        dialogs.expectSaveFile(path(QStringLiteral("fleet")));
        dialogs.expectMessage(QStringLiteral("Exporting..."),
                              QStringLiteral("Existing file! Do you want to overwrite?"), answer);
        if (answer == Dialogs::Yes)
            expectSuccess();
        run();
        // After No the question itself is the last dialog, so neither a success nor an error
        // follows it.
        EXPECT_EQ(dialogs.shown().back().kind, answer == Dialogs::Yes
                                                   ? Dialogs::Kind::Information
                                                   : Dialogs::Kind::Confirmation);
        if (answer == Dialogs::Yes)
            EXPECT_EQ(readSheet(target), expectedSheet());
        else
            EXPECT_EQ(folder.read(QStringLiteral("fleet.xls")), QByteArray("earlier file"));
    }
}

// Every failure goes to the error report under the handler's name, writes
// nothing, leaves an earlier file as it was and shows no success.
TEST_F(ExportProcedure, FailuresAreReportedUnderTheHandlersNameAndWriteNothing) {
    // A regular file used as a folder makes every path below it impossible to create, without
    // depending on the user's permissions.
    folder.write(QStringLiteral("plain"), "a file, not a folder");
    Dataset many(QStringLiteral("tblMany"), QStringLiteral("SELECT ID FROM MANY"));
    // Counts from 1 up to 65536. An .xls sheet holds 65536 rows in all, so with the heading this
    // table needs 65537, one too many.
    db.exec(QStringLiteral("CREATE TABLE MANY (ID INTEGER);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 65536) INSERT INTO MANY SELECT i FROM n;"));
    many.open(db);
    const struct {
        const char* what;
        Dataset& dataset;
        QStringList columns;
        const char* chosen;
        const char* errClass;
        const char* message; // a part of it
    } cases[] = {
        {"unwritable target", ds, {}, "plain/fleet", "EInOutError", "plain/fleet.xls"},
        {"unwritable xlsx target", ds, {}, "plain/fleet.xlsx", "EInOutError", "plain/fleet.xlsx"},
        {"unknown column",
         ds,
         {QStringLiteral("ODOMETER")},
         "fleet",
         "EDatabaseError",
         "field not found: \"ODOMETER\""},
        {"rows past the format", many, {}, "fleet", "EInOutError", "65536 rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write(QStringLiteral("fleet.xls"), "earlier file");
        const QString chosen = path(QString::fromUtf8(c.chosen));
        dialogs.expectSaveFile(chosen);
        // Asks about the completed name: "fleet" finds the fleet.xls written above, while nothing
        // can exist below "plain". For the unknown column and the surplus rows the question
        // therefore comes, and is answered Yes, before the export fails.
        if (QFile::exists(exportFileName(chosen)))
            dialogs.expectMessage(QStringLiteral("Exporting..."), {}, Dialogs::Yes);
        expectError();
        exporter.run("btnExport7Click", c.dataset, c.columns);

        EXPECT_EQ(report.CalledBy(), QStringLiteral("btnExport7Click"));
        EXPECT_EQ(report.ErrClass(), QString::fromUtf8(c.errClass));
        EXPECT_TRUE(report.ErrMsg().contains(QString::fromUtf8(c.message)))
            << report.ErrMsg().toStdString();
        EXPECT_EQ(dialogs.shown().back().kind, Dialogs::Kind::Error);
        EXPECT_EQ(folder.read(QStringLiteral("fleet.xls")), QByteArray("earlier file"));
        // error.log is the one file a failure may add; the other two were put there by the test. A
        // partly written workbook would show up in this list.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
                  (QStringList{QStringLiteral("error.log"), QStringLiteral("fleet.xls"),
                               QStringLiteral("plain")}));
    }
}

// A disk that fills up during the export is told in plain words naming the
// file and its folder, not as a fault of the program; the earlier file is
// neither truncated nor replaced.
TEST_F(ExportProcedure, AFullDiskIsToldPlainlyAndKeepsTheEarlierFile) {
    for (const char* name : {"fleet.xls", "fleet.xlsx"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromUtf8(name);
        // Written before the limit is set, so that only the export runs under it.
        folder.write(file, "earlier file");
        dialogs.expectSaveFile(path(file));
        dialogs.expectMessage(QStringLiteral("Exporting..."),
                              QStringLiteral("Existing file! Do you want to overwrite?"),
                              Dialogs::Yes);
        // Passing both paths to a single arg() call fills the places in one pass, so a percent
        // sign in a path is not taken for another place marker.
        dialogs.expectMessage(
            QStringLiteral("Error"),
            QStringLiteral("The file \"%1\" could not be written: the disk that holds \"%2\" "
                           "is full. Please free some room there or choose another place; an "
                           "earlier file of that name is kept as it was.")
                .arg(QDir::toNativeSeparators(path(file)),
                     // The .xlsx library fills the system's temporary folder first.
                     QDir::toNativeSeparators(file.endsWith(QStringLiteral(".xlsx"))
                                                  ? QDir::tempPath()
                                                  : folder.path())));
        {
            // The limit covers only the export; the block ends before the earlier file is read
            // back.
            const FileSizeLimit fullDisk(4096);
            if (!fullDisk.active())
                GTEST_SKIP() << "the file size limit cannot be set";
            run();
        }
        // Confirms that the run really showed all the scripted dialogs, the message about the full
        // disk included.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(report.CalledBy().isEmpty()) << "the fault report was shown";
        EXPECT_EQ(folder.read(file), QByteArray("earlier file"));
    }
    // With hidden files listed, this rules out leftovers of the interrupted save and also an
    // error.log, since a full disk does not go through the error report.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("fleet.xls"), QStringLiteral("fleet.xlsx")}));
}

} // namespace
