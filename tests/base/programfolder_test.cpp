/*
 * Compares both folder lookups with the executable's real folder, first with RODAVO_HOME unset,
 * then set, so programFolder() must not keep its first answer.
 */
#include "base/programfolder.h"

#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// RODAVO_HOME moves what the user owns; what ships with the program stays
// beside the executable.
TEST(ProgramFolder, RodavoHomeMovesOnlyTheUsersFolder) {
    const QByteArray saved = qgetenv("RODAVO_HOME");
    qunsetenv("RODAVO_HOME");
    // Without resolving the link first, absolutePath() would give /proc/self.
    const QString exeFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    EXPECT_EQ(programFolder(), exeFolder);
    EXPECT_EQ(shippedFolder(), exeFolder);

    TempFolder home;
    // The added slash must not survive: "/tmp/x/" has to come back as "/tmp/x".
    qputenv("RODAVO_HOME", (home.path() + QStringLiteral("/")).toUtf8());
    EXPECT_EQ(programFolder(), QDir::cleanPath(home.path()));
    EXPECT_EQ(shippedFolder(), exeFolder);

    // Reached even after a failed EXPECT, so later tests get the old value back; one set but empty
    // ends up unset.
    if (saved.isEmpty())
        qunsetenv("RODAVO_HOME");
    else
        qputenv("RODAVO_HOME", saved);
}
