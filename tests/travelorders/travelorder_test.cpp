// The travel order's calculators and what its printout puts into the
// memos of the shipped template.
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/reporttemplate.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "support/qtprinters.h"
#include "travelorders/travelorder.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Checks the travel order's arithmetic on texts and the filling of its report template, without a
// window. The calculators take texts and the FormatSettings made here, whose decimal separator
// decides how a number is read and how the distance is written. The printout tests load or parse a
// template, let fillTemplate or translateLabels change it in place, and read single memos back
// through printed(). Memos are found by name, so renumbering them in the template breaks these
// tests.
FormatSettings formats(QChar decimal = u'.') {
    FormatSettings fs;
    fs.DecimalSeparator = decimal;
    return fs;
}

TEST(TravelOrderCalculators, DistanceIsOdometerToLessOdometerFrom) {
    // A blank on either side gives 0, not the other reading. A TO below FROM is not clamped: 1000
    // less 1250 gives -250.
    const struct {
        const char *from, *to, *distance;
    } cases[] = {
        {"1000", "1250", "250"}, {"1000.5", "1250", "249.5"},
        {"", "1250", "0"},       {"1000", "", "0"},
        {"", "", "0"},           {"1250", "1000", "-250"},
        {"0.1", "0.3", "0.2"}, // 15 significant digits, not 0.19999999999999998
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(travelorder::distanceText(QString::fromLatin1(c.from), QString::fromLatin1(c.to),
                                            formats()),
                  QString::fromLatin1(c.distance));
    }
    // The user's decimal separator, both ways.
    EXPECT_EQ(
        travelorder::distanceText(QStringLiteral("10,5"), QStringLiteral("20"), formats(u',')),
        QStringLiteral("9,5"));
    // Only a blank counts as missing; a text that is no number throws.
    EXPECT_THROW(travelorder::distanceText(QStringLiteral("abc"), QStringLiteral("20"), formats()),
                 EConvertError);
}

TEST(TravelOrderCalculators, TotalAddsTheCostLinesThatAreFilledIn) {
    // Blanks add nothing and negative amounts lower the total: a blank, -5, 15 and a blank give
    // 10.
    const struct {
        QStringList costs;
        double total;
    } cases[] = {
        {{"", "", "", ""}, 0},
        {{"10", "", "", ""}, 10},
        {{"10", "20.5", "30", "0.25"}, 60.75},
        {{"", "-5", "15", ""}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.costs.join(u'|').toStdString());
        EXPECT_DOUBLE_EQ(travelorder::totalCost(c.costs, formats()), c.total);
    }
    // One bad line throws even after a good one, so no partial total comes back.
    EXPECT_THROW(travelorder::totalCost({"10", "ten"}, formats()), EConvertError);
}

// Loaded anew on each call, so a test may change its copy freely. RODAVO_SOURCE_DIR has to name
// the source tree when the tests run.
report::Template shippedTemplate() {
    return report::loadTemplate(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
                                QStringLiteral("/resources/reports/travelorder.lrf"));
}

// An order as the printout reads it: its columns' texts.
travelorder::ColumnText order(const QHash<QString, QString>& columns) {
    // The hash is captured by value, so the returned lookup doesn't depend on the argument staying
    // alive. A column that is not in it gives an empty text.
    return [columns](const char* column) { return columns.value(QString::fromLatin1(column)); };
}

QString printed(const report::Template& t, const char* memo) {
    const report::Memo* m = t.findMemo(QString::fromLatin1(memo));
    // A missing memo gives a text of its own, so that it can't pass for a memo that prints empty.
    return m ? report::printedText(*m, {}) : QStringLiteral("<no memo>");
}

TEST(TravelOrderPrintout, FillsTheMemosOfTheShippedTemplate) {
    const QHash<QString, QString> columns = {
        {"TOID", "TO_000012"},       {"VEHICLEID", "VAN-1"},   {"VEHICLETYPE", "Van"},
        {"FUELTYPE", "Diesel"},      {"CONSUMPTION", "7.5"},   {"DRIVERNAME", "Ann Lee"},
        {"DRIVERADDRESS", "1 Road"}, {"DRIVERTAXNO", "T-9"},   {"DATE", "04/03/2026"},
        {"FROM", "Depot"},           {"TO", "Port"},           {"DISTANCE", "250"},
        {"ODOMETERFROM", "1000"},    {"ODOMETERTO", "1250"},   {"FUELCOST", "40"},
        {"SERVICECOST", "5"},        {"FOODCOST", "12"},       {"ACCOMMODATIONCOST", "60"},
        {"TOTALCOST", "117"},        {"SIGNEDBY", "Bob Boss"},
    };
    report::Template t = shippedTemplate();
    // false is the open state, printed as OPEN in Memo17. The three company texts go to Memo3,
    // Memo4 and Memo5 in that order.
    travelorder::fillTemplate(t, order(columns), false, {"Fleet Ltd", "Main St 1", "HU-1"});
    // Some columns fill two memos: DRIVERNAME goes to Memo37 and Memo53, DISTANCE to Memo43 and
    // Memo45, CONSUMPTION to Memo36 and Memo46. Memo13 takes the TO reading and Memo15 the FROM
    // reading, not the other way round. Memo44 and Memo48 must come out empty.
    const struct {
        const char *memo, *text;
    } expected[] = {
        {"Memo2", "TO_000012"},
        {"Memo3", "Fleet Ltd"},
        {"Memo4", "Main St 1"},
        {"Memo5", "HU-1"},
        {"Memo13", "1250"},
        {"Memo15", "1000"},
        {"Memo17", "OPEN"},
        {"Memo33", "VAN-1"},
        {"Memo34", "Van"},
        {"Memo35", "Diesel"},
        {"Memo36", "7.5"},
        {"Memo37", "Ann Lee"},
        {"Memo38", "1 Road"},
        {"Memo39", "T-9"},
        {"Memo40", "04/03/2026"},
        {"Memo41", "Depot"},
        {"Memo42", "Port"},
        {"Memo43", "250"},
        {"Memo44", ""},
        {"Memo45", "250"},
        {"Memo46", "7.5"},
        {"Memo47", "40"},
        {"Memo48", ""},
        {"Memo49", "12"},
        {"Memo50", "60"},
        {"Memo51", "117"},
        {"Memo52", "Bob Boss"},
        {"Memo53", "Ann Lee"},
        {"Memo55", "5"},
        // A label of the template prints as it stands.
        {"Memo1", "TRAVEL ORDER"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.memo);
        EXPECT_EQ(printed(t, e.memo), QString::fromUtf8(e.text));
    }
}

TEST(TravelOrderPrintout, StateCompanyAndDesignTextsOfTheEmptiedMemos) {
    // A template whose emptied memos hold design texts, and whose company
    // memos hold some too.
    QByteArray xml = "<report>";
    // fillTemplate refuses a template that lacks a memo it needs, so these names together have to
    // cover all of them, or the test would end in an exception.
    const QStringList names =
        travelorder::clearedMemos() + QStringList{"Memo3", "Memo4", "Memo5", "Memo52", "Memo53"};
    for (const QString& name : names)
        xml += "<memo name='" + name.toLatin1() + "' x='0' y='0' width='1' height='1'>design " +
               name.toLatin1() + "</memo>";
    xml += "</report>";

    const struct {
        bool closed;
        travelorder::Company company;
        const char *state, *name;
    } cases[] = {
        {false, {}, "OPEN", ""},
        {true, {}, "CLOSED", ""},
        {true, {"Fleet Ltd", "", ""}, "CLOSED", "Fleet Ltd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Parsed anew for each case: fillTemplate writes into the template, and texts left by the
        // case before could hide a memo that was not filled.
        report::Template t = report::parseTemplate(xml);
        travelorder::fillTemplate(t, order({}), c.closed, c.company);
        EXPECT_EQ(printed(t, "Memo17"), QString::fromLatin1(c.state));
        EXPECT_EQ(printed(t, "Memo3"), QString::fromLatin1(c.name));
        // The order has no columns, and the second and third company texts are blank in each case.
        // A design text showing up here would mean that the memo was skipped instead of emptied.
        for (const char* memo : {"Memo4", "Memo5", "Memo44", "Memo48", "Memo2", "Memo55"})
            EXPECT_EQ(printed(t, memo), QString()) << memo;
    }
}

TEST(TravelOrderPrintout, ATemplateLackingAMemoIsRefusedUntouched) {
    report::Template t = shippedTemplate();
    const auto memo17 = std::find_if(t.memos.begin(), t.memos.end(),
                                     [](const report::Memo& m) { return m.name == "Memo17"; });
    // Erasing the end iterator is undefined, so the test stops here if the shipped template has no
    // Memo17.
    ASSERT_NE(memo17, t.memos.end());
    t.memos.erase(memo17);
    try {
        // The order has a TOID, so there is a text that could have been written before the missing
        // memo was noticed.
        travelorder::fillTemplate(t, order({{"TOID", "TO_1"}}), false, {});
        ADD_FAILURE() << "no error";
    } catch (const EPropertyError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Memo17"))) << e.message().toStdString();
    }
    // fixed is what a filled memo would hold. No memo may have it after the refusal, so
    // fillTemplate must look for all its memos before it writes to the first one.
    for (const report::Memo& m : t.memos)
        EXPECT_FALSE(m.fixed.has_value()) << m.name.toStdString();
}

// An order as it is stored: the amounts print with the money pattern
// (DefaultDecimal), every other number as the program writes numbers; the
// placeholders of the template get the same texts.
TEST(TravelOrderPrintout, AmountsPrintWithTheMoneyPattern) {
    // The database is in memory and holds one row, so the dataset needs no positioning after it is
    // opened. SERVICECOST is NULL to tell a missing amount from a zero.
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(
        QStringLiteral("CREATE TABLE TRAVELORDER (ID INTEGER PRIMARY KEY, CONSUMPTION DOUBLE, "
                       "FUELCOST DOUBLE, FOODCOST DOUBLE, SERVICECOST DOUBLE, "
                       "ACCOMMODATIONCOST DOUBLE, TOTALCOST DOUBLE);"
                       "INSERT INTO TRAVELORDER VALUES (1, 7.5, 23.7, 12, NULL, 0.005, 35.705)"));
    Dataset ds(QStringLiteral("tblTravelOrder"), QStringLiteral("SELECT * FROM TRAVELORDER"),
               QStringLiteral("TRAVELORDER"));
    ds.open(db);
    // With 0.00, 23.7 becomes 23.70, 0.005 rounds up to 0.01 and 35.705 to 35.71, while
    // CONSUMPTION stays 7.5 because it is no amount. NULL prints empty, not 0.00. The pattern is
    // written with a point even where the output has a comma. With 0.### the decimals are
    // optional, so 12 stays 12.
    const struct {
        const char* pattern;
        QChar decimal;
        const char *consumption, *fuel, *food, *service, *accommodation, *total;
    } cases[] = {
        {"0.00", u'.', "7.5", "23.70", "12.00", "", "0.01", "35.71"},
        {"0.00", u',', "7,5", "23,70", "12,00", "", "0,01", "35,71"},
        {"0.###", u'.', "7.5", "23.7", "12", "", "0.005", "35.705"},
        {"", u'.', "7.5", "23.7", "12", "", "0.005", "35.705"}, // no pattern: as numbers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.decimal.toLatin1());
        const FormatSettings fs = formats(c.decimal);
        const QString pattern = QString::fromLatin1(c.pattern);
        // Two ways to the same row: a lookup by column, as fillTemplate takes it, and a set of
        // values by name for the placeholders. Both are checked against one expected text, so they
        // can't drift apart.
        const travelorder::ColumnText text = travelorder::columnTexts(ds, fs, pattern);
        const report::Values values = travelorder::rowValues(ds, fs, pattern);
        const std::pair<const char*, const char*> expected[] = {
            {"CONSUMPTION", c.consumption},
            {"FUELCOST", c.fuel},
            {"FOODCOST", c.food},
            {"SERVICECOST", c.service},
            {"ACCOMMODATIONCOST", c.accommodation},
            {"TOTALCOST", c.total}};
        for (const auto& [column, shown] : expected) {
            EXPECT_EQ(text(column), QString::fromLatin1(shown)) << column;
            EXPECT_EQ(values.value(QString::fromLatin1(column)), QString::fromLatin1(shown))
                << column;
        }
    }
}

// The printout's captions follow the language in force; a template memo
// the table gives no caption for keeps its text.
TEST(TravelOrderPrintout, CaptionsComeFromTheTextTableInTheLanguageInForce) {
    // A table with nothing replaced gives the English captions.
    TextTable texts;
    report::Template english = shippedTemplate();
    travelorder::translateLabels(english, texts);
    EXPECT_EQ(printed(english, "Memo1"), QStringLiteral("TRAVEL ORDER"));
    EXPECT_EQ(printed(english, "Memo57"), QStringLiteral("Total"));

    // The keys end in the memo's number, so travelorder_57 is the caption of Memo57. Just two
    // entries are given, which leaves the other captions to show the fallback to English.
    texts.replace({{QStringLiteral("stringsunit.travelorder_1"), QStringLiteral("REISEAUFTRAG")},
                   {QStringLiteral("stringsunit.travelorder_57"), QStringLiteral("Gesamt")}});
    // A fresh copy, as translateLabels has already written the English captions into the first
    // one.
    report::Template german = shippedTemplate();
    travelorder::translateLabels(german, texts);
    EXPECT_EQ(printed(german, "Memo1"), QStringLiteral("REISEAUFTRAG"));
    EXPECT_EQ(printed(german, "Memo57"), QStringLiteral("Gesamt"));
    // Not in that translation: the English caption; a memo the program fills: empty.
    EXPECT_EQ(printed(german, "Memo9"), QStringLiteral("Vehicle"));
    EXPECT_EQ(printed(german, "Memo2"), QString());
    // Every caption of the shipped template has its entry.
    for (const report::Memo& m : shippedTemplate().memos) {
        // A memo without text is filled by the program and needs no caption.
        if (!m.text.isEmpty()) {
            // mid(4) drops the word Memo, so Memo57 asks for travelorder_57. The key is given here
            // without the stringsunit prefix that replace() takes.
            EXPECT_TRUE(texts.contains(("travelorder_" + m.name.mid(4)).toLatin1().constData()))
                << m.name.toStdString();
        }
    }
}

} // namespace
