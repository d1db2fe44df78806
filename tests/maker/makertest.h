#pragma once

// What the tests of the maker's services share: a program folder, the
// scripted platform, and a loopback web server over a folder of files the
// test writes (its addresses are known only once it runs).

#include "base/appcontext.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "support/fakeplatform.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/standin.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class MakerTest : public ::testing::Test {
protected:
    MakerTest()
        : server(QStringLiteral("tests/servers/httpstandin.py"),
                 {QStringLiteral("--root"), served.path(), QStringLiteral("--log"),
                  served.file(QStringLiteral("requests.log"))}) {
        folder.enter();
    }

    // The context over the program folder, after the test wrote its settings.
    AppContext& app() {
        if (!context)
            context = std::make_unique<AppContext>(
                Platform{dialogs, opener, restarter, clock, folder.path()});
        return *context;
    }
    template <typename Key, typename Value> void setting(const Key& key, const Value& value) {
        MainIni(folder.file(QStringLiteral("Rodavo.ini"))).set(key, value);
        if (context)
            context->ini.set(key, value);
    }

    static QByteArray fixture(const QString& name) {
        QFile file(StandIn::sourcePath(QStringLiteral("tests/fixtures/online/") + name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
    // Runs `action`, which is to show one message under `caption`, and
    // returns its text (empty when it showed none).
    QString toldBy(const QString& caption, const std::function<void()>& action) {
        const std::size_t at = dialogs.shown().size();
        dialogs.expectMessage(caption, QString());
        action();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(dialogs.shown().size(), at + 1);
        return dialogs.shown().size() > at ? dialogs.shown()[at].text : QString();
    }
    // Processes events until `done` holds or the time is up.
    static bool waitFor(const std::function<bool()>& done, int milliseconds = 20000) {
        QDeadlineTimer deadline(milliseconds);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

    TempFolder folder; // the program folder
    TempFolder served; // what the web server serves
    StandIn server;
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    RecordingRestarter restarter;
    FixedClock clock;
    std::unique_ptr<AppContext> context;
};
