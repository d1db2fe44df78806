#pragma once

// A window test with the languages the program ships: they lie in a folder
// of their own, as beside an installed executable, while the user's folder
// (RODAVO_HOME) holds the settings file and the database.

#include "app/settingspage.h"
#include "support/tempfolder.h"
#include "support/windowtest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QListWidget>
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

    // The language chosen on the Settings page as the user does: its entry in
    // the list, which shows the language's name and holds its code.
    void chooseLanguage(const char* code) {
        QListWidget* list = window->settingsPage->langlst;
        QListWidgetItem* chosen = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(SettingsPage::kLanguageCodeRole) == QLatin1String(code))
                chosen = list->item(i);
        ASSERT_NE(chosen, nullptr) << code;
        list->setCurrentItem(chosen);
        settle();
    }

    TempFolder shipped;

private:
    QByteArray savedHome_;
};
