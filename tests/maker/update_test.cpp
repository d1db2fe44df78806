#include "core/encode64.h"
#include "maker/updatecheck.h"
#include "makertest.h"
#include "support/desktopformats.h"
#include "support/workwindow.h"

#include <QDir>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Served: two setup programs under their own folders, one whose detached
// signature is the maker's and one whose signature has a bit changed.
class UpdateTest : public MakerTest {
protected:
    UpdateTest() {
        for (const char* kind : {"good", "bad"})
            QDir(served.path()).mkpath(QString::fromLatin1(kind));
        const QByteArray payload = fixture(QStringLiteral("updates-installer.bin"));
        served.write(QStringLiteral("good/setup.bin"), payload);
        served.write(QStringLiteral("good/setup.bin.sig"),
                     fixture(QStringLiteral("updates-installer.bin.sig")));
        served.write(QStringLiteral("bad/setup.bin"), payload);
        served.write(QStringLiteral("bad/setup.bin.sig"),
                     fixture(QStringLiteral("updates-installer-bad.bin.sig")));
        // The key as the settings file keeps it: the one line of the PEM
        // file between its first and last lines.
        setting(keys::UpdatePublicKey,
                QString::fromLatin1(fixture(QStringLiteral("updates-signing-public.pem")))
                    .section(QLatin1Char('\n'), 1, 1));
        payloadSize = payload.size();
    }

    // The description of `version` on the server, for the setup program
    // of `kind`, and the program's server list: a server that answers 404
    // first, then the one that has the description.
    void publish(const char* version, const char* kind, qint64 size = -1) {
        served.write(QStringLiteral("updatescript.txt"),
                     QStringLiteral("%1\n2026-04-01\nMinor\nFixes and news\n\n%2\n%3\n")
                         .arg(QString::fromLatin1(version))
                         .arg(size < 0 ? payloadSize : size)
                         .arg(server.url(QStringLiteral("/%1/setup.bin").arg(kind)))
                         .toUtf8());
        folder.write(
            QStringLiteral("updates.dat"),
            Encode64(server.url(QStringLiteral("/missing/updatescript.txt"))).toLatin1() + "\n" +
                Encode64(server.url(QStringLiteral("/updatescript.txt"))).toLatin1() + "\n");
    }

    // Runs the check to its end.
    void check(const QString& running = QStringLiteral("1.0.0"), int milliseconds = 20000) {
        UpdateCheck* c = UpdateCheck::CheckUpdates(app(), nullptr, running);
        if (!c)
            return;
        bool ended = false;
        QObject::connect(c, &UpdateCheck::finished, [&ended] { ended = true; });
        ASSERT_TRUE(waitFor([&] { return ended; }, milliseconds));
    }
    // The program's server list: each address on the stand-in.
    void serverList(const QStringList& paths) {
        QByteArray list;
        for (const QString& path : paths)
            list += Encode64(server.url(path)).toLatin1() + "\n";
        folder.write(QStringLiteral("updates.dat"), list);
    }

    // Expects the update window; `inside` works it.
    void expectWindow(const std::function<void(UpdateWindow&)>& inside) {
        dialogs.expectModal(QStringLiteral("updatefrm"), [inside](QObject& w) {
            inside(static_cast<UpdateWindow&>(w));
            return 0;
        });
    }

    QStringList leftovers() const {
        return QDir(folder.path())
            .entryList({QStringLiteral("upgrade*"), QStringLiteral("updatescript.txt")},
                       QDir::Files);
    }

    qint64 payloadSize = 0;
};

} // namespace

TEST_F(UpdateTest, ANewerVersionIsShownWithTheServerLog) {
    publish("1.0.1", "good");
    expectWindow([](UpdateWindow& w) {
        EXPECT_EQ(w.lbcurrent->text(), QStringLiteral("1.0.0"));
        EXPECT_EQ(w.lbnew->text(), QStringLiteral("1.0.1"));
        EXPECT_EQ(w.lbsize->text(),
                  onThisDesktop(QStringLiteral("0.00 MB"), systemFormatSettings()));
        EXPECT_EQ(w.lbtype->text(), QStringLiteral("Minor"));
        EXPECT_EQ(w.upgradenote->toPlainText(),
                  QStringLiteral("Release date: 2026-04-01\n\nFixes and news"));
        EXPECT_EQ(w.warningmes->toPlainText(),
                  QStringLiteral("Update server connection has been established!\n"
                                 "Try to connect server 1\n"
                                 "Connection to server 1 >> failed\n"
                                 "Try to connect server 2\n"
                                 "Connection to server 2 >> successful\n"
                                 "Update specification file has been download from server 2\n"
                                 "Update server connection has been terminated!"));
        EXPECT_FALSE(w.btndoupgrade->isHidden());
    });
    check();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(UpdateTest, OnlyAStrictlyNewerVersionIsOffered) {
    for (const char* version : {"1.0.0", "0.9.9"}) {
        SCOPED_TRACE(version);
        publish(version, "good");
        check();
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

TEST_F(UpdateTest, AMissingServerListOrNoAnsweringServerSaysSo) {
    dialogs.expectMessage(QStringLiteral("Updates"),
                          QStringLiteral("Update specification file is missing!"));
    check();
    folder.write(QStringLiteral("updates.dat"),
                 Encode64(server.url(QStringLiteral("/missing/updatescript.txt"))).toLatin1());
    dialogs.expectMessage(QStringLiteral("Updates"),
                          QStringLiteral("Update specification file is missing!"));
    check();
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(UpdateTest, AVerifiedSetupProgramIsStarted) {
    publish("2.0", "good");
    expectWindow([](UpdateWindow& w) { w.btndoupgrade->click(); });
    check();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], folder.file(QStringLiteral("upgrade.bin")));
    // The length is asked for before the setup program is fetched.
    const QStringList requests = QString::fromUtf8(served.read(QStringLiteral("requests.log")))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qsizetype head = requests.indexOf(QStringLiteral("HEAD /good/setup.bin"));
    ASSERT_GE(head, 0) << requests.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(requests.indexOf(QStringLiteral("/good/setup.bin")), head + 1);
    EXPECT_TRUE(requests.contains(QStringLiteral("/good/setup.bin.sig")));
}

TEST_F(UpdateTest, ABadSignatureNeverRunsAnything) {
    publish("2.0", "bad");
    expectWindow([this](UpdateWindow& w) {
        w.btndoupgrade->click();
        // The setup program arrived whole and was thrown away.
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("upgrade.bin"))));
    });
    dialogs.expectMessage(QStringLiteral("Updates"), QString());
    check();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
    const auto told =
        std::find_if(dialogs.shown().begin(), dialogs.shown().end(),
                     [](const auto& d) { return d.text.contains(QStringLiteral("signature")); });
    EXPECT_NE(told, dialogs.shown().end());
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(UpdateTest, AMissingSignatureOrAWrongSizeNeverRunsAnything) {
    const struct {
        const char* name;
        const char* file;
        qint64 size;
        const char* caption;
    } cases[] = {
        {"no signature on the server", "good/setup.bin.sig", -1, "ERROR"},
        {"size differs from the description", nullptr, 1048576, "Updates (filesize error)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file)
            QFile::remove(served.file(QString::fromLatin1(c.file)));
        publish("2.0", "good", c.size);
        expectWindow([](UpdateWindow& w) { w.btndoupgrade->click(); });
        dialogs.expectMessage(QString::fromUtf8(c.caption), QString());
        check();
        EXPECT_TRUE(opener.opened.isEmpty());
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(leftovers().isEmpty());
        served.write(QStringLiteral("good/setup.bin.sig"),
                     fixture(QStringLiteral("updates-installer.bin.sig")));
    }
}

TEST_F(UpdateTest, WithoutAKeyTheNewVersionIsOnlyAnnounced) {
    setting(keys::UpdatePublicKey, QString());
    publish("2.0", "good");
    expectWindow([](UpdateWindow& w) {
        EXPECT_TRUE(w.btndoupgrade->isHidden());
        EXPECT_TRUE(w.warningmes->toPlainText().contains(QStringLiteral("UpdatePublicKey")));
        // Even when reached, the upgrade downloads and starts nothing.
        w.DoUpgrade();
    });
    dialogs.expectMessage(QStringLiteral("Updates"), QString());
    check();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(served.read(QStringLiteral("requests.log")).contains("setup.bin"));
}

// A description past what such a file may weigh is stopped as it comes and
// never kept or read; the user is told so, not that the file is missing.
TEST_F(UpdateTest, AHugeDescriptionIsRefusedAndNotKept) {
    for (const char* kind : {"big", "stream"}) {
        SCOPED_TRACE(kind);
        folder.write(QStringLiteral("updates.dat"),
                     Encode64(server.url(QStringLiteral("/%1/2000000000/updatescript.txt")
                                             .arg(QString::fromLatin1(kind))))
                         .toLatin1());
        const QString told = toldBy(QStringLiteral("Updates"), [this] { check(); });
        EXPECT_TRUE(told.contains(QStringLiteral("The transfer was stopped")) &&
                    told.contains(QStringLiteral("more than 256 KB")))
            << told.toStdString();
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_EQ(QDir(folder.path())
                      .entryList(QDir::Files | QDir::Hidden)
                      .filter(QStringLiteral("update")),
                  QStringList{QStringLiteral("updates.dat")});
    }
}

// An answer that is no description, or one cut short, is told as such,
// naming its server, and no window opens; a server with no description (a
// 404) before it tells nothing of its own. Nothing is kept.
TEST_F(UpdateTest, AnAnswerThatIsNoDescriptionIsToldAsSuch) {
    publish("2.0", "good");
    const QByteArray good = served.read(QStringLiteral("updatescript.txt"));
    const struct {
        const char* name;
        const char* path;
        QByteArray served;
        const char* told;
    } cases[] = {
        {"a line of commas", "/updatescript.txt", QByteArray(100000, ',') + "\n",
         "is not an update description (line 1 does not read as one)"},
        {"an error page with 200", "/updatescript.txt",
         "<!DOCTYPE html>\n<html><body>Moved</body></html>\n",
         "is not an update description (line 1 does not read as one)"},
        {"not a version", "/updatescript.txt", "not a version\n" + good.mid(good.indexOf('\n') + 1),
         "is not an update description (line 1 does not read as one)"},
        {"binary junk", "/updatescript.txt", QByteArray("2.0\n\x00\x01\x02", 7),
         "is not an update description (line 2 does not read as one)"},
        {"cut short by the connection", "/cut/20/updatescript.txt", good, "was cut short"},
        {"cut short inside its lines", "/updatescript.txt", good.left(20), "was cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        served.write(QStringLiteral("updatescript.txt"), c.served);
        serverList({QStringLiteral("/missing/updatescript.txt"), QString::fromLatin1(c.path)});
        const QString told = toldBy(QStringLiteral("Updates"), [this] { check(); });
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(server.url())) << told.toStdString();
        EXPECT_TRUE(leftovers().isEmpty());
    }
    EXPECT_TRUE(opener.opened.isEmpty());
}

// A server whose answer is no description is passed over: the next one's
// description is shown.
TEST_F(UpdateTest, TheNextServerIsAskedAfterAnAnswerThatIsNoDescription) {
    publish("2.0", "good");
    served.write(QStringLiteral("junk.txt"), QByteArray(1000, ','));
    serverList({QStringLiteral("/junk.txt"), QStringLiteral("/updatescript.txt")});
    expectWindow([](UpdateWindow& w) { EXPECT_EQ(w.lbnew->text(), QStringLiteral("2.0")); });
    check();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// A server that sends nothing is given up after the low-speed time and told
// so; the check never hangs.
TEST_F(UpdateTest, AStalledServerIsGivenUpAndTold) {
    serverList({QStringLiteral("/never/updatescript.txt")});
    const QString told =
        toldBy(QStringLiteral("Updates"), [this] { check(QStringLiteral("1.0.0"), 60000); });
    EXPECT_TRUE(told.contains(QStringLiteral("almost nothing for 30 seconds")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("OOoopppsss")));
    EXPECT_TRUE(leftovers().isEmpty());
}

// The setup program may bring no more than the description states: a
// larger one is stopped, told plainly, and nothing is kept or started.
TEST_F(UpdateTest, ASetupProgramLargerThanStatedIsRefused) {
    publish("2.0", "good", payloadSize - 10);
    expectWindow([](UpdateWindow& w) { w.btndoupgrade->click(); });
    dialogs.expectMessage(QStringLiteral("Updates"), QString());
    check();
    EXPECT_EQ(dialogs.pending(), 0u);
    const auto told =
        std::find_if(dialogs.shown().begin(), dialogs.shown().end(), [](const auto& d) {
            return d.text.contains(QStringLiteral("The transfer was stopped"));
        });
    EXPECT_NE(told, dialogs.shown().end());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(leftovers().isEmpty());
}

// A setup program that trickles in: the download shows its window, the
// program keeps answering, and Cancel ends it within a second, silently,
// with nothing kept or started.
TEST_F(UpdateTest, CancelEndsATrickleOfTheSetupProgram) {
    publish("2.0", "trickle/100000", 100000);
    std::unique_ptr<WorkCanceller> canceller;
    expectWindow([&canceller](UpdateWindow& w) {
        canceller = std::make_unique<WorkCanceller>(500);
        w.btndoupgrade->click();
        EXPECT_TRUE(canceller->windowSeen());
        ASSERT_TRUE(canceller->pressed());
        EXPECT_LT(canceller->sincePressed(), 1000);
        EXPECT_GE(canceller->ticks(), 10);
    });
    check();
    EXPECT_TRUE(std::none_of(dialogs.shown().begin(), dialogs.shown().end(), [](const auto& d) {
        return d.type == ScriptedDialogs::Type::Message;
    }));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(leftovers().isEmpty());
}
