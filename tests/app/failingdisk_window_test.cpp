// The disk or the network folder that holds the database fails while the
// user saves: the user is told in plain words, what he typed stays on the
// page, the file stays whole, and once the disk works again his next Save
// stores the record once.
#include "app/changelampwidget.h"
#include "data/filesystem.h"
#include "support/failingdisk.h"
#include "support/qtprinters.h"
#include "support/windowtest.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

class Share final : public FileSystemProbe {
public:
    FileSystemKind kindOf(const QString&) const override { return FileSystemKind::Network; }
};

class FailingDiskWindowTest : public WindowTest {
protected:
    FailingDiskWindowTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), "
             "('17', 'Shell', 1), ('20', 'V-Power', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTYPE1) VALUES ('VAN-1', 1, 'Diesel');"
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, COST, FUELTYPE, BRAND, "
             "PRODUCT) VALUES ('VAN-1', '2026-01-05', 500, 20, 30, 'Diesel', 'Shell', 'V-Power');"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 500, '2026-01-05', 'Fuel')");
    }

    QString text(const char* edit) const {
        const auto* e = named<QLineEdit>(edit);
        return e ? e->text() : QStringLiteral("<no edit>");
    }
    void lampTick() {
        auto* lamp = window->findChild<ChangeLampWidget*>();
        ASSERT_NE(lamp, nullptr);
        lamp->Timer1Timer();
        settle();
    }
    QString folderShown() const {
        return QDir::toNativeSeparators(QFileInfo(databaseFile()).absolutePath());
    }
    void saveThroughFailures(int rounds);

    FailingDisk disk;
    int odometer = 1000;
};

// Fill-ups saved while the disk refuses, each saved again once it works:
// each refusal is told once in plain words, what was typed stays, the file
// stays whole, and the next Save lands once.
void FailingDiskWindowTest::saveThroughFailures(int rounds) {
    const TextTable texts;
    const struct {
        const char* what;
        FailingDisk::Fault fault;
        const char* textId;
    } cases[] = {
        {"a full disk", FailingDisk::Fault::Full, "disk_3"},
        {"an I/O error", FailingDisk::Fault::IoError, "disk_4"},
    };
    clickRibbon("mbtn31");
    for (int round = 0; round < rounds; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            odometer += 100;
            typeFillUp(QString::number(odometer), QStringLiteral("30"), QStringLiteral("45"));
            const std::size_t before = dialogs.shown().size();
            dialogs.expectMessage(texts.text("msg_1"), {});
            disk.fail(c.fault);
            click("btnSaveFuel");
            lampTick();
            EXPECT_GT(disk.refusedWrites(), 0);
            ASSERT_EQ(dialogs.shown().size(), before + 1);
            const auto& told = dialogs.shown().back();
            EXPECT_EQ(told.caption, texts.text("msg_1"));
            // The file and its folder are named; the system's reason, where
            // the text has one, is the engine's or the system's own words.
            const QString expected =
                texts.text(c.textId)
                    .replace(QStringLiteral("%3"), QStringLiteral("SYSTEMREASON"))
                    .arg(QDir::toNativeSeparators(databaseFile()), folderShown());
            const QString pattern = QRegularExpression::escape(expected).replace(
                QStringLiteral("SYSTEMREASON"), QStringLiteral(".+"));
            EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                            .match(told.text)
                            .hasMatch())
                << told.text.toStdString();
            // What the user typed is still on the page, and the list still
            // shows the stored fill-ups.
            EXPECT_EQ(text("dbfuelodometer"), QString::number(odometer));
            EXPECT_EQ(text("dbfuelquantity"), QStringLiteral("30"));
            EXPECT_FALSE(cell("DBGrid2", 0, 0).isEmpty());

            disk.heal();
            lampTick();
            click("btnSaveFuel");
            EXPECT_EQ(dialogs.shown().size(), before + 1);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FUEL WHERE ODOMETER = %1")
                                .arg(odometer)),
                      1);
            EXPECT_EQ(query(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
            // The user goes on working elsewhere and comes back.
            click("btnHome2");
            clickRibbon("mbtn31");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("error.log")));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(FailingDiskWindowTest, OnANetworkShare) {
    const Share share;
    const ScopedFileSystemProbe probe(share);
    dialogs.expectMessage(TextTable().text("msg_122"), {});
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(context->db.connection().journalMode(), u"delete");
    saveThroughFailures(1);
}

// With the write-ahead log, several times over: nothing is left waiting.
TEST_F(FailingDiskWindowTest, OnALocalDisk) {
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(context->db.connection().journalMode(), u"wal");
    saveThroughFailures(5);
}

} // namespace
