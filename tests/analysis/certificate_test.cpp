// The odometer certificate: its score over the yearly rows of each source,
// the rows read for a vehicle, and what it sets into the shipped template.
#include "analysis/certificate.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

using certificate::YearRow;

// The order is year check, rise, fall: a row entered in its own year earns 3, an odometer that
// does not fall earns 1, and one that falls adds 5 to the failures.
constexpr certificate::Weights kFuel{3, 1, 5};
constexpr certificate::Weights kOdometer{1, 1, 1};

// Adds all sources into one Score, as addSource accumulates into the score it is given, and
// formats the result with two decimals. A non-null out is overwritten with the whole Score, so a
// test can reuse its variable without counts carrying over from an earlier call.
QString scored(const std::vector<std::pair<std::vector<YearRow>, certificate::Weights>>& sources,
               certificate::Score* out = nullptr) {
    certificate::Score score;
    for (const auto& [rows, weights] : sources)
        certificate::addSource(score, rows, weights);
    if (out)
        *out = score;
    return certificate::scoreText(score, QStringLiteral("0.00"), FormatSettings{});
}

// Two rows weigh 3 + 3 for their year checks, 1 for the rise from 10000 to 25000 and 1 for a
// closing check of the last row, which makes 8.
TEST(CertificateScore, RisingYearsEnteredInTheirYearScoreFull) {
    certificate::Score s;
    const std::vector<YearRow> onTime{{"2021", "10000", "2021-01-05 08:00:00"},
                                      {"2022", "25000", "2022-01-07 09:00:00"}};
    EXPECT_EQ(scored({{onTime, kFuel}}, &s), QStringLiteral("100.00 %"));
    EXPECT_EQ(s.total, 8);
    EXPECT_EQ(s.passed, 8);

    // The 2022 fill-up entered in 2023 fails its year check.
    const std::vector<YearRow> late{{"2021", "10000", "2021-01-05 08:00:00"},
                                    {"2022", "25000", "2023-01-02 10:00:00"}};
    // Only the second year check is lost, so 5 of 8 points pass and 5 / 8 gives 62.50 %. The total
    // does not change, because a failed year check weighs as much as a passed one.
    EXPECT_EQ(scored({{late, kFuel}}, &s), QStringLiteral("62.50 %"));
    EXPECT_EQ(s.total, 8);
    EXPECT_EQ(s.passed, 5);
    EXPECT_EQ(s.failed, 3);
}

// Unlike a late entry, a fall changes the total too: the 1 for a rise is replaced by the 5 for a
// fall, so the same number of rows weighs 12 instead of 8.
TEST(CertificateScore, AFallingYearCountsItsSourcesFallingWeight) {
    const std::vector<YearRow> falling{{"2021", "25000", "2021-03-01"},
                                       {"2022", "10000", "2022-03-01"}};
    certificate::Score s;
    // 3 + 5 (failed) + 3 + 1.
    scored({{falling, kFuel}}, &s);
    EXPECT_EQ(s.total, 12);
    EXPECT_EQ(s.passed, 7);
    EXPECT_EQ(s.failed, 5);
    // Odometer readings weigh a fall 1.
    scored({{falling, kOdometer}}, &s);
    // The same rows with weights of 1 give 1 + 1 (failed) + 1 + 1.
    EXPECT_EQ(s.total, 4);
    EXPECT_EQ(s.failed, 1);
}

TEST(CertificateScore, RowsWithoutAStampOrAnOdometerAreNotYearChecked) {
    certificate::Score s;
    // The first row has an odometer but no stamp, the second a stamp but no odometer, so each
    // lacks one half of what the year check needs.
    scored({{{{"2021", "10000", ""}, {"2022", "", "2022-01-01"}}, kFuel}}, &s);
    // No year check at all; the empty odometer of 2022 stands for 0, lower
    // than the 10000 remembered, both as the next year and as the last one.
    EXPECT_EQ(s.total, 5 + 5);
    EXPECT_EQ(s.failed, 10);
}

TEST(CertificateScore, NothingWeighedShowsZeroPercent) {
    // With a total of 0 there is nothing to divide by. The text is then a plain "0 %", without the
    // two decimals of the number format.
    EXPECT_EQ(scored({}), QStringLiteral("0 %"));
    EXPECT_EQ(scored({{{}, kFuel}}), QStringLiteral("0 %"));
}

// VAN-1 has rows in all six sources; VAN-2's rows never count for it.
class CertificateData : public ::testing::Test {
protected:
    // The 12000 fill-up of 2021 is inserted before the lower 10000 one, so a reader that took the
    // first row of a year instead of the lowest would be caught. The 2022 fill-up is stamped in
    // 2023 and must fail its year check.
    CertificateData() {
        const QString file = folder.file(QStringLiteral("cert.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1);"
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1);"
            "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, CREATEDON) VALUES "
            "('VAN-1', 'Diesel', '2021-03-01', 12000, '2021-03-01 10:00:00'),"
            "('VAN-1', 'Diesel', '2021-01-10', 10000, '2021-01-10 10:00:00'),"
            "('VAN-1', 'Diesel', '2022-05-01', 25000, '2023-01-02 10:00:00'),"
            "('VAN-1', 'Diesel', '2023-05-01', 0, '2023-05-01 10:00:00'),"
            "('VAN-2', 'Diesel', '2020-05-01', 5, '2020-05-01 10:00:00');"
            "INSERT INTO SERVICE (VEHICLEID, DATE, ODOMETER, CREATEDON) VALUES "
            "('VAN-1', '2021-06-01', 11000, '2021-06-01 10:00:00');"
            "INSERT INTO TIRETRACK (VEHICLE, DATE, ODOMETER, CREATEDON) VALUES "
            "('VAN-1', '2022-06-01', 26000, '2022-06-01 10:00:00'),"
            "('VAN-2', '2022-06-01', 1, '2022-06-01 10:00:00');"
            "INSERT INTO ACCIDENT (VEHICLEID, DATE) VALUES ('VAN-1', '2021-02-02'),"
            "('VAN-1', '2022-02-02'), ('VAN-2', '2022-02-02');"
            "INSERT INTO BREAKDOWN (NAME, VEHICLEID) VALUES ('gear', 'VAN-1');"));
    }

    // Declared before db, so it is destroyed after the connection to the file it holds.
    TempFolder folder;
    Connection db;
};

TEST_F(CertificateData, EachYearHoldsItsLowestOdometerAndTheStampOfItsRow) {
    const std::vector<YearRow> fuel = certificate::yearRows(db, "fuel", QStringLiteral("VAN-1"));
    // An assertion, not an expectation, because the lines below index both rows.
    ASSERT_EQ(fuel.size(), 2u); // 2023 has only an odometer of 0
    EXPECT_EQ(fuel[0].year, QStringLiteral("2021"));
    EXPECT_EQ(fuel[0].lowest, QStringLiteral("10000"));
    EXPECT_EQ(fuel[0].createdOn, QStringLiteral("2021-01-10 10:00:00"));
    EXPECT_EQ(fuel[1].year, QStringLiteral("2022"));
    // Tire operations are matched by their VEHICLE column.
    const std::vector<YearRow> tires = certificate::yearRows(db, "tire", QStringLiteral("VAN-1"));
    ASSERT_EQ(tires.size(), 1u);
    EXPECT_EQ(tires[0].lowest, QStringLiteral("26000"));
    // A vehicle name is a value, never SQL.
    EXPECT_TRUE(certificate::yearRows(db, "fuel", QStringLiteral("x' OR '1'='1")).empty());
}

TEST_F(CertificateData, TheCertificateWeighsEverySourceAndCountsTheIncidents) {
    // Each source has its own weights, and one Score runs through them all: 8 for the fill-ups, 3
    // for the service and 2 for the tire operation make 13, of which only the late fill-up's 3
    // fail.
    const certificate::Certificate c = certificate::make(db, QStringLiteral("VAN-1"));
    // Fill-ups 3+1+3(failed)+1, service 2+1, tire operation 1+1.
    EXPECT_EQ(c.score.total, 13);
    EXPECT_EQ(c.score.passed, 10);
    EXPECT_EQ(c.accidents, 2);
    EXPECT_EQ(c.breakdowns, 1);
    EXPECT_EQ(c.service.size(), 1u);
    EXPECT_TRUE(c.odometer.empty());

    // The template is read from the source tree, so RODAVO_SOURCE_DIR must be set when the test
    // runs.
    report::Template layout = report::loadTemplate(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
                                                   "/resources/reports/certificate.lrf");
    // The certificate leaves by two ways: single figures are set as fixed text in the memos of
    // layout, and the yearly lists come back as named values.
    const report::Values values =
        certificate::fillTemplate(layout, c, QStringLiteral("0.0"), FormatSettings{});
    // 10 / 13 is 76.92 %, cut to one decimal by the format passed in.
    EXPECT_EQ(*layout.findMemo("Memo27")->fixed, QStringLiteral("76.9 %"));
    EXPECT_EQ(*layout.findMemo("Memo28")->fixed, QStringLiteral("VAN-1"));
    EXPECT_EQ(*layout.findMemo("Memo24")->fixed, QStringLiteral("2"));
    EXPECT_EQ(*layout.findMemo("Memo25")->fixed, QStringLiteral("1"));
    // Years and odometers are two separate texts with one line per year, so they must keep the
    // same order and count for the lines to match up.
    EXPECT_EQ(values.value("FuelYears"), QStringLiteral("2021\n2022"));
    EXPECT_EQ(values.value("FuelOdometers"), QStringLiteral("10000\n25000"));
    EXPECT_EQ(values.value("OdoYears"), QString());

    // A template without one of the memos is left as it was.
    report::Template partial = report::parseTemplate(
        "<report><memo name=\"Memo27\" x=\"0\" y=\"0\" width=\"9\" height=\"9\"/></report>");
    EXPECT_THROW(certificate::fillTemplate(partial, c, QStringLiteral("0.0"), FormatSettings{}),
                 EPropertyError);
    // Memo27 does exist in this template, so its empty fixed text shows that a failed fill leaves
    // no half-filled template behind.
    EXPECT_FALSE(partial.findMemo("Memo27")->fixed.has_value());
}

} // namespace
