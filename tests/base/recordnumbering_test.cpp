/*
 * Checks how a record number is padded with zeros and how the next one is drawn from the RECORDID
 * row of a database's SETTINGS table. The fixture creates a new database in a temporary folder,
 * and the tests plant a stored number, draw through AutoRecordID and read the row back. The row
 * holds the last number given out, so a draw stores and returns that number plus one. A draw that
 * fails gives no code and is told in a scripted dialog.
 */
#include "base/recordnumbering.h"

#include "base/errorreport.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

TEST(PadRecordNumber, ZerosOnlyWhileShorterThanTheRecordIdLength) {
    const struct {
        std::int64_t number;
        int autoIdLength;
        int recordIdLength;
        const char* expected;
    } cases[] = {
        {1, 6, 6, "000001"},      {999999, 6, 6, "999999"}, {1000000, 6, 6, "1000000"},
        {42, 0, 6, "42"},         {42, 1, 6, "42"},         {99999, 8, 6, "00099999"},
        {100000, 8, 6, "100000"}, {7, 3, 0, "7"},           {123, 2, 6, "123"},
    };
    // The record id length decides whether zeros are added, the auto id length how many. With 8
    // and 6, the five digits of 99999 are filled up to 00099999, while 100000 already has six
    // digits and stays bare.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(padRecordNumber(c.number, c.autoIdLength, c.recordIdLength),
                  QString::fromLatin1(c.expected));
    }
}

class AutoRecordIdTest : public ::testing::Test {
protected:
    AutoRecordIdTest() {
        folder.enter();
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
    }
    void setRecordId(const char* value) {
        Statement st =
            db.prepare(QStringLiteral("UPDATE SETTINGS SET VALUE=? WHERE PARAMETER='RECORDID'"));
        // A null pointer binds an empty Value, which is the NULL case of the tests.
        st.bind(1, value ? Value(value) : Value());
        st.step();
    }
    QString recordId() {
        Statement st =
            db.prepare(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='RECORDID'"));
        // The marker tells a row that is gone from one whose value is empty.
        return st.step() ? st.value(0).toString() : QStringLiteral("<missing>");
    }
    std::optional<QString> next() { return AutoRecordID(db, ini, dialogs, texts, report); }

    TempFolder folder;
    QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Connection db;
    MainIni ini{folder.file(QStringLiteral("Rodavo.ini"))};
    TextTable texts;
    ScriptedDialogs dialogs;
    FormatSettings formats;
    FixedClock clock;
    ErrorReport report{dialogs, texts, formats, clock};
};

TEST_F(AutoRecordIdTest, OneSequenceForAllRecordTypesNeverReused) {
    EXPECT_EQ(next(), QStringLiteral("000001"));
    EXPECT_EQ(next(), QStringLiteral("000002"));
    EXPECT_EQ(recordId(), QStringLiteral("2"));

    // Another copy of the program on the same file continues the sequence.
    Connection other;
    other.open(file);
    EXPECT_EQ(takeNextRecordNumber(other), 3);
    EXPECT_EQ(next(), QStringLiteral("000004"));

    setRecordId("999999");
    EXPECT_EQ(next(), QStringLiteral("1000000"));

    // The length is taken from the settings at the draw itself, so the number after 41 already
    // comes out eight digits wide.
    ini.set(keys::AutoIDLength, 8);
    setRecordId("41");
    EXPECT_EQ(next(), QStringLiteral("00000042"));
}

TEST_F(AutoRecordIdTest, MissingOrEmptyNumberIsToldAndGivesNoCode) {
    for (const char* value : {"", "  ", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(value ? value : "NULL");
        setRecordId(value);
        dialogs.expectMessage(QStringLiteral("Error"),
                              QStringLiteral("New ID can not be created! No latest value found!"));
        EXPECT_EQ(next(), std::nullopt);
    }
    db.exec(QStringLiteral("DELETE FROM SETTINGS WHERE PARAMETER='RECORDID'"));
    dialogs.expectMessage(QStringLiteral("Error"), {});
    EXPECT_EQ(next(), std::nullopt);
    // The refused draw does not create the row anew.
    EXPECT_EQ(recordId(), QStringLiteral("<missing>"));
}

TEST_F(AutoRecordIdTest, ANumberThatIsNotWholeIsReportedAndLeftAlone) {
    // The last text is all digits but has twenty of them, more than a 64-bit integer holds.
    for (const char* value : {"12a", "1.5", "-3", "99999999999999999999"}) {
        SCOPED_TRACE(value);
        setRecordId(value);
        dialogs.expectMessage(QStringLiteral("ERROR"), {});
        EXPECT_EQ(next(), std::nullopt);
        EXPECT_EQ(report.CalledBy(), QStringLiteral("AutoRecordID"));
        EXPECT_EQ(report.ErrClass(), QStringLiteral("EConvertError"));
        EXPECT_EQ(recordId(), QString::fromLatin1(value));
    }
}
