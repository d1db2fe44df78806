/*
 * Checks how a note is turned into a repair service, and how the values for a maintenance entry
 * are taken from a note. The fixture inserts a vehicle, a note and an unrelated service, then
 * `create` passes the two optional answers, odometer and date, to createService. `row` reads the
 * resulting record back as one text, which the cases compare in full. The note reference in the
 * fixture has to match the inserted note, since its id ends up in the service. The maintenance
 * values are tested without a database.
 */
#include "services/notetoservice.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/statement.h"
#include "data/value.h"
#include "support/databasetest.h"

#include <gtest/gtest.h>

namespace {

using namespace notetoservice;

// Fixed times keep the stored dates and stamps comparable as literal texts.
const QDate kToday(2026, 6, 15);
const QDateTime kNow(kToday, QTime(9, 0, 0));

// VAN-1 with the note 12 "Brake noise" and one service of its own.
class NoteToService : public DatabaseTest {
protected:
    NoteToService() {
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
            "INSERT INTO NOTE (ID, VEHICLEID, NAME, DATE) VALUES (12, 'VAN-1', 'Brake noise',"
            " '2026-06-01');"
            "INSERT INTO SERVICE (ID, VEHICLEID, NAME) VALUES (1, 'VAN-1', 'Existing');"));
    }

    std::optional<std::int64_t> create(std::optional<double> odometer, std::optional<QDate> date) {
        return createService(db, note, QStringLiteral("VAN-1"), {odometer, date}, kToday,
                             QStringLiteral("admin"), kNow);
    }
    // In SQL, joining with NULL makes the whole text NULL. Only ODOMETER may be missing, so it
    // alone is wrapped; a NULL in another field would spoil the text and fail the comparison.
    QString row(std::int64_t id) {
        Statement st = db.prepare(QStringLiteral(
            "SELECT VEHICLEID || '|' || DATE || '|' || COALESCE(ODOMETER, '') || '|' || NAME || "
            "'|' || MID || '|' || SID || '|' || TYPE || '|' || CREATEDBY || '|' || MODIFIEDON "
            "FROM SERVICE WHERE ID = :id"));
        st.bind(u":id", Value(id));
        return st.step() ? st.value(0).toString() : QStringLiteral("<none>");
    }
    QString count() { return one("SELECT COUNT(*) FROM SERVICE"); }

    FormatSettings fs; // dd/mm/yyyy, '.'
    NoteRef note{12, QStringLiteral("Brake noise"), std::nullopt};
};

// One answer is enough to create a service. A missing odometer stays empty, while a missing date
// becomes today, as in the third case with 2026-06-15. The 12 in each row is the note's id, stored
// in SID, and 12500 reads back as 12500.0 because the column holds a real number.
TEST_F(NoteToService, AConfirmedNoteBecomesANewRepairServiceWithItsFields) {
    const struct {
        std::optional<double> odometer;
        std::optional<QDate> date;
        const char* row;
    } cases[] = {
        {12500, QDate(2026, 6, 20),
         "VAN-1|2026-06-20|12500.0|Brake noise|16|12|2|admin|2026-06-15 09:00:00"},
        {std::nullopt, QDate(2026, 7, 1),
         "VAN-1|2026-07-01||Brake noise|16|12|2|admin|2026-06-15 09:00:00"},
        {800.5, std::nullopt,
         "VAN-1|2026-06-15|800.5|Brake noise|16|12|2|admin|2026-06-15 09:00:00"},
    };
    for (const auto& c : cases) {
        const std::optional<std::int64_t> id = create(c.odometer, c.date);
        ASSERT_TRUE(id.has_value()) << c.row;
        // ID 1 belongs to the service that existed before.
        EXPECT_GT(*id, 1);
        EXPECT_EQ(row(*id), QString::fromUtf8(c.row));
    }
    // The service that was there is untouched; the same note made three.
    Statement existing = db.prepare(
        QStringLiteral("SELECT NAME || '|' || COALESCE(MID, '-') FROM SERVICE WHERE ID = 1"));
    ASSERT_TRUE(existing.step());
    EXPECT_EQ(existing.value(0).toString(), QStringLiteral("Existing|-"));
    // One service from the fixture and three from the loop; a note can be converted repeatedly.
    EXPECT_EQ(count(), QStringLiteral("4"));
}

TEST_F(NoteToService, NoAnswerMakesNoService) {
    // With neither answer given there is no id, and the count proves that no row was written
    // either.
    EXPECT_EQ(create(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(count(), QStringLiteral("1"));
}

TEST(NoteMaintenanceValues, NameTheNoteAndCarryItsOdometer) {
    // The order of the fields is part of the result. The NOTE text is built from the given label
    // and the note's id, so 'Note' and 12 give 'Note 12'.
    const auto values = maintenanceValues({12, QStringLiteral("Brake noise"), 4321.5},
                                          QStringLiteral("Note"), kToday);
    QStringList shown;
    for (const auto& [field, value] : values)
        shown << field + QLatin1Char('=') +
                     (value.isNull() ? QStringLiteral("NULL") : value.toString());
    EXPECT_EQ(shown.join(QLatin1Char(';')),
              QStringLiteral("MID=16;SID=12;DATE=2026-06-15;NOTE=Note 12;NAME=Brake noise;"
                             "ODOMETER=4321.5"));
    const auto noOdometer =
        maintenanceValues({3, QStringLiteral("x"), std::nullopt}, QStringLiteral("Notiz"), kToday);
    // Without a reading the ODOMETER entry remains in last place with a null value, so the
    // positions of the other fields hold, NOTE being at index 3.
    EXPECT_TRUE(noOdometer.back().second.isNull());
    EXPECT_EQ(noOdometer[3].second.toString(), QStringLiteral("Notiz 3"));
}

} // namespace
