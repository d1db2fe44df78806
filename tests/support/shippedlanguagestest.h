#pragma once

// A window test with the languages the program ships: they lie in a folder
// of their own, as beside an installed executable, while the user's folder
// (RODAVO_HOME) holds the settings file and the database.

#include "support/tempfolder.h"
#include "support/windowtest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

class ShippedLanguagesTest : public WindowTest {
protected:
    ShippedLanguagesTest() : savedHome_(qgetenv("RODAVO_HOME")) {
        QDir(shipped.path()).mkdir(QStringLiteral("languages"));
        const QString source =
            qEnvironmentVariable("RODAVO_SOURCE_DIR") + QStringLiteral("/resources/languages/");
        for (const char* name : {"language.txt", "de.po"})
            EXPECT_TRUE(
                QFile::copy(source + QLatin1String(name),
                            shipped.file(QStringLiteral("languages/") + QLatin1String(name))));
        qputenv("RODAVO_HOME", folder.path().toUtf8());
        shippedFolder = shipped.path();
    }
    ~ShippedLanguagesTest() override {
        window.reset();
        context.reset();
        if (savedHome_.isEmpty())
            qunsetenv("RODAVO_HOME");
        else
            qputenv("RODAVO_HOME", savedHome_);
    }

    TempFolder shipped;

private:
    QByteArray savedHome_;
};
