// Reading the Quorvex and Velko export files: decoding, splitting into rows,
// the formats of their dates and numbers, the test of a loaded file and the
// target row each record line becomes.
#include "core/exceptions.h"
#include "core/importformats.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Stands in for the current day in each call that takes one, so results do not depend on when the
// tests run; a payment without a date gets it and shows as 2026-03-10.
const QDate kToday(2026, 3, 10);

// The environment variable wins; without it the root is found two directories above this source
// file. That fallback relies on the path the compiler puts in __FILE__ still leading to the
// sources when the test runs.
QString fixture(const char* name) {
    QString root = qEnvironmentVariable("RODAVO_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return root + QStringLiteral("/tests/fixtures/import/") + QLatin1String(name);
}

// Gathers the rows the reader hands over one at a time. If the reader throws on a malformed line,
// the exception passes through and the rows gathered so far are lost with the vector.
std::vector<ImportRow> rowsOf(QStringView text, QChar separator) {
    std::vector<ImportRow> rows;
    readDelimited(text, separator, [&](ImportRow row) { rows.push_back(std::move(row)); });
    return rows;
}

// Takes the separator from the kind's own format and removes the blanks only once the rows are all
// there, since removeBlanks works on the whole list and must tell a title line from the records. A
// file that does not open fails the test without stopping it, so the caller's check of the row
// count fails as well.
std::vector<ImportRow> load(const char* name, ImportKind kind) {
    QFile file(fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    std::vector<ImportRow> rows;
    readImportFile(file, importFormat(kind).separator,
                   [&](ImportRow row) { rows.push_back(std::move(row)); });
    removeBlanks(kind, rows);
    return rows;
}

// The column count of a file is that of its longest row, and 0 when there are no rows.
// checkImportRows takes this number as an argument of its own, beside the rows.
int widest(const std::vector<ImportRow>& rows) {
    qsizetype columns = 0;
    for (const ImportRow& r : rows)
        columns = std::max(columns, r.cells.size());
    return static_cast<int>(columns);
}

// A target row as "COLUMN=value" pairs; a name to be looked up is marked *.
QStringList shown(const std::vector<ImportValue>& values) {
    // Keeps the order of the values, so a comparison with an expected list also pins the order in
    // which convertRecord sets the columns, and a column left out shows as a missing entry.
    QStringList out;
    for (const ImportValue& v : values) {
        const QString text = std::visit(
            [](const auto& x) -> QString {
                using X = std::decay_t<decltype(x)>;
                // The bool branch has to come before the last one, which would accept a bool too
                // and print 1 or 0. A double goes through QString::number with its default of six
                // significant digits: 1234.5 prints whole, but an expected value with more digits
                // would come out rounded.
                if constexpr (std::is_same_v<X, QString>)
                    return x;
                else if constexpr (std::is_same_v<X, QDate>)
                    return x.toString(Qt::ISODate);
                else if constexpr (std::is_same_v<X, bool>)
                    return x ? QStringLiteral("true") : QStringLiteral("false");
                else
                    return QString::number(x);
            },
            v.value);
        out << QLatin1String(v.column) + QLatin1Char('=') + text +
                   (v.lookup != ImportLookup::None ? QStringLiteral("*") : QString());
    }
    return out;
}

FormatSettings own() {
    FormatSettings fs; // dd/mm/yyyy with "/" and "." as decimal separator
    return fs;
}

// Lays the three texts of a source (date pattern, date separator, decimal separator) over the
// program's own settings. An empty text is a case of its own: without a date separator the given
// pattern has no effect, and without a decimal separator the program's "." stays.
FormatSettings source(const char* date, const char* separator, const char* decimal) {
    return readingFormats(
        {QString::fromLatin1(date), QString::fromLatin1(separator), QString::fromLatin1(decimal)},
        own());
}

// The choice is made for the whole file, not for each character. In C3 BC 20 96 the first two
// bytes would be a valid "ü", but 96 alone is not UTF-8, so all of it is read as Windows-1252: C3
// gives "Ã", BC gives "¼" and 96 gives the dash.
TEST(ImportText, IsUtf8WithoutItsMarkOrElseWindows1252) {
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xEF\xBB\xBFM\xC3\xBCller", QStringLiteral(u"Müller")},
        {"M\xC3\xBCller \xE2\x82\xAC", QStringLiteral(u"Müller €")},
        {"M\xFCller \x80", QStringLiteral(u"Müller €")},
        // A valid UTF-8 sequence does not save a file that holds a stray byte.
        {"\xC3\xBC \x96", QStringLiteral(u"Ã¼ –")},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeImportText(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(ImportText, SplitsLinesAndFieldsKeepingTheFilesLineNumbers) {
    const auto rows = rowsOf(u"a;b\r\n\r\n c ;\"d;e\"\r\"x\"\"y\";;\nlast", u';');
    // The loop below indexes the expected table by the number of rows, so a wrong count must end
    // the test here.
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        int line;
        QStringList cells;
    } expected[] = {
        {1, {"a", "b"}},
        {3, {" c ", "d;e"}},
        {4, {"x\"y", "", ""}},
        {5, {"last"}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].line, expected[i].line) << i;
        EXPECT_EQ(rows[i].cells, expected[i].cells) << i;
    }
}

TEST(ImportText, AMalformedLineIsReportedWithItsNumber) {
    const struct {
        const char16_t* text;
        const char* message;
    } cases[] = {
        {u"a,b\n\n1,\"open", "Line 3: a quoted field is not closed"},
        {u"\"a\"b,c", "Line 1: text follows a closing quote"},
        {u"ok\r\nok\r\n\"", "Line 3: a quoted field is not closed"},
    };
    for (const auto& c : cases) {
        try {
            rowsOf(c.text, u',');
            ADD_FAILURE() << c.message;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

TEST(ImportText, BlanksGoFromTheNumberColumnsOfRecordLinesOnly) {
    // For this kind the first row is the title line and keeps its blanks, even in column 5, where
    // the record below loses them. The text in column 1 and the date in column 2 keep theirs in
    // the record as well, since "Car wash" would otherwise become "Carwash".
    std::vector<ImportRow> rows = {{1, {"Id", "Type", "Da te", "", "", "To tal"}},
                                   {2, {"1", "Car wash", "1 2", "", "", "1 234,50"}}};
    removeBlanks(ImportKind::VelkoPayment, rows);
    EXPECT_EQ(rows[0].cells[5], QStringLiteral("To tal"));
    EXPECT_EQ(rows[1].cells[5], QStringLiteral("1234,50"));
    EXPECT_EQ(rows[1].cells[1], QStringLiteral("Car wash"));
    EXPECT_EQ(rows[1].cells[2], QStringLiteral("1 2"));
}

TEST(ImportCells, DatesAndNumbersFollowTheSourceFormatsWhenGiven) {
    // Month names are matched without regard to case, and a pattern with a month name also accepts
    // the number, so "12-05-19" passes "dd-mmm-yy". The separator has to match the format: slashes
    // fail where "." is set. A day the month lacks, such as 31 February, is refused instead of
    // rolling over into March.
    const struct {
        FormatSettings fs;
        const char* date;
        std::optional<QDate> expected;
    } dates[] = {
        {source("dd.mm.yyyy", ".", ","), "12.05.2019", QDate(2019, 5, 12)},
        {source("yyyy-mm-dd", "-", "."), "2019-05-12", QDate(2019, 5, 12)},
        {source("mm/dd/yy", "/", "."), "05/12/19", QDate(2019, 5, 12)},
        {source("dd-mmm-yy", "-", "."), "12-May-19", QDate(2019, 5, 12)},
        {source("d-mmmm-yyyy", "-", "."), "3-september-2019", QDate(2019, 9, 3)},
        {source("mmm-dd-yyyy", "-", "."), "Dec-01-2018", QDate(2018, 12, 1)},
        {source("dd-mmm-yy", "-", "."), "12-05-19", QDate(2019, 5, 12)},
        {source("dd-mmm-yy", "-", "."), "12-Mai-19", std::nullopt},
        {source("dd.mm.yyyy", ".", ","), "12/05/2019", std::nullopt},
        {source("dd.mm.yyyy", "", ","), "12/05/2019", QDate(2019, 5, 12)}, // not in effect
        {own(), "31/02/2019", std::nullopt},
    };
    for (const auto& c : dates) {
        const QString cell = QString::fromLatin1(c.date);
        if (c.expected) {
            EXPECT_EQ(readImportDate(cell, c.fs, kToday), *c.expected) << c.date;
        } else {
            EXPECT_THROW(readImportDate(cell, c.fs, kToday), EConvertError) << c.date;
        }
    }

    // The decimal separator of the source replaces the program's one instead of joining it: with
    // "," in effect, "1234.5" is an error and not a second way to write the number.
    const struct {
        FormatSettings fs;
        const char* number;
        std::optional<double> expected;
    } numbers[] = {
        {source("dd.mm.yyyy", ".", ","), "1234,5", 1234.5},
        {source("dd.mm.yyyy", ".", ","), "1234.5", std::nullopt},
        // No decimal separator named: the program's own one.
        {source("dd.mm.yyyy", ".", ""), "1234.5", 1234.5},
        {own(), "1234.5", 1234.5},
        {own(), "abc", std::nullopt},
    };
    for (const auto& c : numbers) {
        const QString cell = QString::fromLatin1(c.number);
        if (c.expected) {
            EXPECT_DOUBLE_EQ(readImportNumber(cell, c.fs), *c.expected) << c.number;
        } else {
            EXPECT_THROW(readImportNumber(cell, c.fs), EConvertError) << c.number;
        }
    }
    // The program's own settings are left as they were.
    EXPECT_EQ(own().DecimalSeparator, QLatin1Char('.'));
}

// Any whole number other than 0 means true, so "-1" does too, and blanks around it are ignored. An
// empty cell throws here, so code that allows a flag to be missing must test for that before it
// calls this; in a nearly empty Quorvex fuel record FULL is simply left out.
TEST(ImportCells, FlagsAreWholeNumbers) {
    const struct {
        const char* cell;
        std::optional<bool> flag;
    } cases[] = {{"0", false},       {"1", true},           {" 1 ", true},        {"-1", true},
                 {"", std::nullopt}, {"yes", std::nullopt}, {"1.0", std::nullopt}};
    for (const auto& c : cases) {
        if (c.flag) {
            EXPECT_EQ(readImportFlag(QString::fromLatin1(c.cell)), *c.flag) << c.cell;
        } else {
            EXPECT_THROW(readImportFlag(QString::fromLatin1(c.cell)), EConvertError) << c.cell;
        }
    }
}

// Builds a row of full width in which only the named cells hold text, as records are read by
// column position. The positions count from 0 and must lie below the column count, because the
// cells are assigned in place and the list does not grow.
QStringList filled(int columns, std::initializer_list<std::pair<int, const char*>> cells) {
    QStringList row;
    for (int i = 0; i < columns; ++i)
        row << QString();
    for (const auto& [at, text] : cells)
        row[at] = QString::fromUtf8(text);
    return row;
}

TEST(ImportTest, ChecksTheColumnCountTheRecordsDatesAndTheFirstRecordsNumbers) {
    using K = ImportKind;
    // Fills the number columns with readable values, so that a case can go wrong only through the
    // date in column 0 or the odometer in column 2 that it passes.
    const auto fuel = [](const char* date, const char* odometer) {
        return filled(23, {{0, date},
                           {1, "0"},
                           {2, odometer},
                           {3, "5"},
                           {4, "40"},
                           {5, "1.4"},
                           {6, "56"},
                           {8, "1"}});
    };
    const auto payment = filled(12, {{0, "01/02/2019"}, {1, "1"}, {4, "650"}});
    const auto velkoPayment = filled(23, {{2, "01/02/2019"}, {5, "20"}});
    // The column count is given apart from the rows: the cases with 22 and 24 columns still hold
    // rows of 23 cells, so the number passed alone decides them. For the Velko kind the first row
    // is a title line, which is why a single row there counts as no record.
    const struct {
        const char* name;
        ImportKind kind;
        std::vector<ImportRow> rows;
        int columns;
        const char* problem; // empty: passes
    } cases[] = {
        {"three fuel lines",
         K::QuorvexFuel,
         {{1, fuel("12/05/2019", "100")},
          {2, fuel("13/05/2019", "200")},
          {3, fuel("14/05/2019", "300")}},
         23,
         ""},
        // A Quorvex file has no title line: one record is a file to test.
        {"one payment line", K::QuorvexPayment, {{1, payment}}, 12, ""},
        {"22 columns",
         K::QuorvexFuel,
         {{1, fuel("12/05/2019", "1")}},
         22,
         "The file has 22 columns instead of 23"},
        {"24 columns",
         K::QuorvexFuel,
         {{1, fuel("12/05/2019", "1")}},
         24,
         "The file has 24 columns instead of 23"},
        {"nothing loaded", K::QuorvexFuel, {}, 23, "The file holds no record"},
        {"a title line alone",
         K::VelkoPayment,
         {{1, filled(23, {{2, "Date"}})}},
         23,
         "The file holds no record"},
        {"the title line is not tested",
         K::VelkoPayment,
         {{1, filled(23, {{2, "Date"}, {5, "Total"}})}, {2, velkoPayment}},
         23,
         ""},
        {"a bad date on the last line",
         K::QuorvexFuel,
         {{1, fuel("12/05/2019", "1")}, {4, fuel("13/05/2019", "2")}, {5, fuel("32/05/2019", "3")}},
         23,
         "Line 5: column 0: \"32/05/2019\" is not a valid date"},
        {"a bad number on the first record",
         K::QuorvexFuel,
         {{7, fuel("12/05/2019", "x")}},
         23,
         "Line 7: column 2: \"x\" is an invalid float"},
        {"empty cells are left to the import",
         K::QuorvexFuel,
         {{1, filled(23, {{0, "12/05/2019"}})}, {2, filled(23, {})}},
         23,
         ""},
        // Numbers of later lines are left to the import.
        {"a bad number on a later record",
         K::QuorvexFuel,
         {{1, fuel("12/05/2019", "1")}, {2, fuel("13/05/2019", "x")}},
         23,
         ""},
    };
    for (const auto& c : cases) {
        const ImportCheck check = checkImportRows(c.kind, c.rows, c.columns, own(), kToday);
        EXPECT_EQ(check.problem, QString::fromLatin1(c.problem)) << c.name;
        // badCell is set just when the problem lies in one cell of one line; a wrong column count
        // or a file without records leaves it false.
        EXPECT_EQ(check.badCell, check.problem.startsWith(QLatin1String("Line "))) << c.name;
    }
}

TEST(ImportRecords, EachKindSetsItsColumnsFromItsCells) {
    using K = ImportKind;
    // An empty cell is treated by column. Most are left out of the result, but amounts such as
    // QUANTITY, COST and TOTAL become 0. An empty date is left out of a fuel record, while a
    // payment gets today's date. NAME of a service joins two cells with " - ", which stays even
    // when one part is empty, so "Wipers" alone gives " - Wipers".
    const struct {
        const char* name;
        ImportKind kind;
        QStringList cells;
        QStringList expected;
    } cases[] = {
        {"Quorvex fuel, empty mileage and quantity",
         K::QuorvexFuel,
         filled(23, {{0, "12/05/2019"},
                     {2, "12000"},
                     {5, "1.5"},
                     {6, "60"},
                     {7, "Diesel"},
                     {8, "1"},
                     {9, "Shell"}}),
         {"DATE=2019-05-12", "ODOMETER=12000", "QUANTITY=0", "UNITPRICE=1.5", "COST=60",
          "PRODUCT=Diesel*", "FULL=true", "DEALER=Shell*"}},
        {"Quorvex fuel, nearly empty",
         K::QuorvexFuel,
         filled(23, {}),
         {"ODOMETER=0", "QUANTITY=0", "COST=0"}},
        {"Quorvex service",
         K::QuorvexService,
         filled(26, {{0, "03/04/2019"},
                     {1, "11800"},
                     {2, "Oil"},
                     {3, "Filter"},
                     {4, "189.9"},
                     {6, "0"},
                     {10, "03/04/2020"},
                     {16, "Berg"}}),
         {"DATE=2019-04-03", "ODOMETER=11800", "NAME=Oil - Filter", "TOTALCOST=189.9",
          "CLOSED=false", "DUEDATE=2020-04-03", "GARAGE=Berg*"}},
        {"Quorvex payment without a date",
         K::QuorvexPayment,
         filled(12, {{2, "Toll"}, {3, "A1"}, {6, "01/01/2027"}}),
         {"DATE=2026-03-10", "TYPE=Toll*", "NAME=A1", "TOTAL=0", "REMINDER=2027-01-01",
          "CLOSED=true", "MID=5"}},
        {"Velko fuel",
         K::VelkoFuel,
         filled(28, {{0, "12/05/2019"},
                     {1, "12000"},
                     {2, "40.5"},
                     {3, "Diesel"},
                     {4, "Aral"},
                     {5, "1.45"},
                     {6, "0"},
                     {10, "Aral"},
                     {11, "58.7"},
                     {18, "600"}}),
         {"DATE=2019-05-12", "ODOMETER=12000", "QUANTITY=40.5", "PRODUCT=Diesel*", "DEALER=Aral*",
          "UNITPRICE=1.45", "FULL=false", "BRAND=Aral*", "COST=58.7", "MILEAGE=600"}},
        {"Velko service, one part of the name empty",
         K::VelkoService,
         filled(29, {{1, "Wipers"}, {3, "15/08/2019"}}),
         {"NAME= - Wipers", "DATE=2019-08-15", "CLOSED=false"}},
        {"Velko payment",
         K::VelkoPayment,
         filled(23, {{1, "Parking"}, {5, "5"}, {14, "Car park"}, {15, "02/02/2020"}}),
         {"TYPE=Parking*", "DATE=2026-03-10", "TOTAL=5", "NAME=Car park", "REMINDER=2020-02-02",
          "CLOSED=true", "MID=5"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(convertRecord(c.kind, {1, c.cells}, own(), kToday)), c.expected) << c.name;
}

TEST(ImportRecords, EveryDateColumnUsesTheSourceFormat) {
    // The format differs from the program's in both pattern and separators, so a date column read
    // with the program's own settings by mistake would not convert. Each record fills its main
    // date and its second one, DUEDATE or REMINDER, and "1,5" must arrive as 1.5.
    const FormatSettings fs = source("yyyy.mm.dd", ".", ",");
    const auto service = convertRecord(
        ImportKind::QuorvexService,
        {1, filled(26, {{0, "2019.04.03"}, {10, "2020.04.03"}, {4, "1,5"}})}, fs, kToday);
    EXPECT_EQ(shown(service),
              (QStringList{"DATE=2019-04-03", "NAME= - ", "TOTALCOST=1.5", "DUEDATE=2020-04-03"}));
    const auto payment =
        convertRecord(ImportKind::VelkoPayment,
                      {1, filled(23, {{2, "2019.02.01"}, {15, "2020.02.01"}})}, fs, kToday);
    EXPECT_EQ(shown(payment), (QStringList{"DATE=2019-02-01", "TOTAL=0", "NAME=",
                                           "REMINDER=2020-02-01", "CLOSED=true", "MID=5"}));
}

TEST(ImportRecords, ACellThatDoesNotConvertNamesItsLineAndColumn) {
    // The cell holds the digit 4 and the letter O, which looks like 40 but is no number.
    const QStringList cells = filled(23, {{0, "12/05/2019"}, {4, "4O"}});
    try {
        // The error has to carry the line from the row passed in, here 9, and the column from 0,
        // so that a user can find the cell in the file.
        convertRecord(ImportKind::QuorvexFuel, {9, cells}, own(), kToday);
        ADD_FAILURE() << "converted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Line 9: column 4: \"4O\" is an invalid float"));
    }
}

// The hand-written files of both programs pass their test and read as their
// records say.
TEST(ImportFiles, TheSampleFilesOfBothProgramsLoadTestAndConvert) {
    using K = ImportKind;
    // The record index counts from the first loaded row. In the Velko files row 0 is the title
    // line, so their first record is 1 and the row count includes the title; in the Quorvex files
    // row 0 is already a record.
    const struct {
        const char* file;
        ImportKind kind;
        FormatSettings fs;
        std::size_t rows;
        int record; // the row shown
        QStringList expected;
    } cases[] = {
        {"fuel.trf",
         K::QuorvexFuel,
         source("dd.mm.yyyy", ".", ","),
         3,
         1,
         {"DATE=2019-05-26", "ODOMETER=12600", "MILEAGE=600", "QUANTITY=38.2", "UNITPRICE=1.479",
          "COST=56.5", "PRODUCT=Diesel*", "FULL=true", QStringLiteral(u"DEALER=Tankstelle; Süd*")}},
        {"service.trm",
         K::QuorvexService,
         source("dd.mm.yyyy", ".", ","),
         2,
         0,
         {"DATE=2019-04-03", "ODOMETER=11800", "NAME=Oil change - Filters", "TOTALCOST=189.9",
          "CLOSED=true", "DUEDATE=2020-04-03", QStringLiteral(u"GARAGE=Garage Müller*")}},
        {"payment.tra",
         K::QuorvexPayment,
         source("dd.mm.yyyy", ".", ","),
         1,
         0,
         {"DATE=2019-02-01", "ODOMETER=11500", "TYPE=Insurance*", "NAME=Yearly policy", "TOTAL=650",
          "REMINDER=2020-02-01", "CLOSED=true", "MID=5"}},
        {"fuel.csv",
         K::VelkoFuel,
         source("yyyy-mm-dd", "-", ","),
         3,
         1,
         {"DATE=2019-05-12", "ODOMETER=12000", "QUANTITY=40.5", "PRODUCT=Diesel*",
          "DEALER=Shell Nord*", "UNITPRICE=1.459", "FULL=true", "BRAND=Shell*", "COST=1234.5"}},
        {"service.csv",
         K::VelkoService,
         source("yyyy-mm-dd", "-", ","),
         3,
         1,
         {"NAME=Engine - Oil change", "DATE=2019-04-03", "ODOMETER=11800", "GARAGE=Garage Berg*",
          "TOTALCOST=189.9", "CLOSED=true"}},
        {"payment.csv",
         K::VelkoPayment,
         source("yyyy-mm-dd", "-", ","),
         3,
         2,
         {"TYPE=Parking*", "DATE=2026-03-10", "TOTAL=5", "NAME=Car park", "CLOSED=true", "MID=5"}},
    };
    for (const auto& c : cases) {
        // Runs the steps in the order they depend on each other: load and strip the blanks, test
        // the file with its widest row as column count, then convert one record. The row count is
        // asserted first because c.record indexes the list without a check.
        const std::vector<ImportRow> rows = load(c.file, c.kind);
        ASSERT_EQ(rows.size(), c.rows) << c.file;
        EXPECT_EQ(checkImportRows(c.kind, rows, widest(rows), c.fs, kToday).problem, QString())
            << c.file;
        EXPECT_EQ(shown(convertRecord(c.kind, rows[c.record], c.fs, kToday)), c.expected) << c.file;
    }
    // The title line keeps its blanks; the empty third line of fuel.trf is
    // skipped and its last record is line 4 of the file.
    EXPECT_EQ(load("fuel.trf", K::QuorvexFuel)[2].line, 4);
    EXPECT_EQ(load("payment.csv", K::VelkoPayment)[0].cells[0], QStringLiteral("Id"));
}

} // namespace
