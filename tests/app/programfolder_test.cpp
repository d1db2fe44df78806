/*
 * Checks that programFolder() gives the running executable's folder while RODAVO_HOME is unset,
 * and the variable's cleaned path once set.
 */
#include "app/programfolder.h"

#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(ProgramFolder, ExecutableFolderUnlessRodavoHomeIsSet) {
    const QByteArray saved = qgetenv("RODAVO_HOME");
    qunsetenv("RODAVO_HOME");
    // The link must be resolved first, or the folder would be /proc/self.
    const QString exeFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    EXPECT_EQ(programFolder(), exeFolder);

    TempFolder home;
    // The added slash must not survive: /tmp/x/ has to come back as /tmp/x.
    qputenv("RODAVO_HOME", (home.path() + QStringLiteral("/")).toUtf8());
    EXPECT_EQ(programFolder(), QDir::cleanPath(home.path()));

    if (saved.isEmpty())
        qunsetenv("RODAVO_HOME");
    else
        qputenv("RODAVO_HOME", saved);
}
