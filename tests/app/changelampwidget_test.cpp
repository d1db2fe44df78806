/*
 * Checks a lamp that tells whether another connection has changed the database since it was last
 * refreshed. Each test opens the file through the module, starts the lamp and calls its timer
 * handler by hand, so no test waits for the 5 second interval. A second connection to the same
 * file plays the other workstation. A real error is reported once and stops the timer for good,
 * while a locked file leaves both lamp and timer as they were.
 */
#include "app/changelampwidget.h"

#include "base/errorreport.h"
#include "base/texttable.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/dbmodule.h"
#include "data/filesystem.h"
#include "data/newdatabase.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

TEST(ChangeLampWidget, ColoursByOtherConnectionsAndStopsAfterAnError) {
    TempFolder folder;
    folder.enter();
    const QString file = folder.file(QStringLiteral("Rodavo.db3"));
    createDatabase(file, QStringLiteral("pw"), 1000);
    Tdbmodule db;
    db.connect(file);
    db.RefreshAll();

    TextTable texts;
    ScriptedDialogs dialogs;
    FormatSettings formats;
    FixedClock clock;
    ErrorReport report(dialogs, texts, formats, clock);
    ChangeLampWidget lamp(db, report);
    EXPECT_EQ(lamp.objectName(), QStringLiteral("dbstatus"));
    EXPECT_EQ(lamp.timer().objectName(), QStringLiteral("Timer1"));
    EXPECT_EQ(lamp.timer().interval(), 5000);
    EXPECT_FALSE(lamp.timer().isActive());
    // Grey lasts until the first tick, as nothing has been compared yet.
    EXPECT_EQ(lamp.colour(), ChangeLamp::Grey);

    lamp.start();
    EXPECT_TRUE(lamp.timer().isActive());
    lamp.Timer1Timer();
    EXPECT_EQ(lamp.colour(), ChangeLamp::Green);

    {
        // The update commits by itself and the connection is gone before the tick, so the lamp
        // reacts to the stored change and not to an open connection.
        Connection other;
        other.open(file);
        other.exec(QStringLiteral("UPDATE SETTINGS SET VALUE='1' WHERE PARAMETER='USERLOG'"));
    }
    lamp.Timer1Timer();
    EXPECT_EQ(lamp.colour(), ChangeLamp::Red);

    db.disconnect();
    // The message must be announced before the tick that raises it, since the scripted dialogs
    // accept only what they expect.
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    lamp.Timer1Timer();
    EXPECT_EQ(report.CalledBy(), QStringLiteral("Timer1Timer"));
    EXPECT_FALSE(lamp.timer().isActive());
    // After an error even a new start leaves the timer off, so one broken connection cannot raise
    // a message every 5 seconds. The lamp keeps its last colour.
    lamp.start();
    EXPECT_FALSE(lamp.timer().isActive());
    EXPECT_EQ(lamp.colour(), ChangeLamp::Red);
}

namespace {

struct OnAShare : FileSystemProbe {
    FileSystemKind kindOf(const QString&) const override { return FileSystemKind::Network; }
};

} // namespace

// On a shared file another workstation may hold the write lock longer than
// the busy timeout (a long save, an import, a backup): the tick passes
// quietly, the timer goes on, and a later tick shows the other's commit.
TEST(ChangeLampWidget, AFileLockedByAnotherWorkstationIsNoFault) {
    TempFolder folder;
    folder.enter();
    const QString file = folder.file(QStringLiteral("Rodavo.db3"));
    createDatabase(file, QStringLiteral("pw"), 1000);
    const OnAShare share;
    // Must be in place before the first connect, so that both connections treat the file as one on
    // a network.
    const ScopedFileSystemProbe probe(share);
    Tdbmodule db;
    db.connect(file);
    db.RefreshAll();

    TextTable texts;
    ScriptedDialogs dialogs; // any message would fail the test
    FormatSettings formats;
    FixedClock clock;
    ErrorReport report(dialogs, texts, formats, clock);
    ChangeLampWidget lamp(db, report);
    lamp.start();
    lamp.Timer1Timer();
    ASSERT_EQ(lamp.colour(), ChangeLamp::Green);

    Connection other;
    other.open(file);
    // The test depends on this mode: with a rollback journal an exclusive transaction keeps
    // readers out, whereas in WAL mode they could still read and the tick would never meet the
    // lock.
    ASSERT_EQ(other.journalMode(), u"delete");
    other.exec(QStringLiteral("BEGIN EXCLUSIVE;"));
    other.exec(QStringLiteral("UPDATE SETTINGS SET VALUE='1' WHERE PARAMETER='USERLOG'"));
    // The second tick shows that the first one left the lamp able to go on.
    for (int tick = 0; tick < 2; ++tick) {
        lamp.Timer1Timer();
        EXPECT_EQ(lamp.colour(), ChangeLamp::Green) << "tick " << tick;
        EXPECT_TRUE(lamp.timer().isActive()) << "tick " << tick;
    }
    EXPECT_TRUE(report.CalledBy().isEmpty());
    // Releases the lock and makes the update visible, so the next tick can read the file and finds
    // it changed.
    other.exec(QStringLiteral("COMMIT;"));
    lamp.Timer1Timer();
    EXPECT_EQ(lamp.colour(), ChangeLamp::Red);
    EXPECT_TRUE(lamp.timer().isActive());
    EXPECT_EQ(dialogs.pending(), 0u);
}
