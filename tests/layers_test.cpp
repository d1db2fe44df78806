// The source folders form layers, lowest first:
//   core < data < base < ui < masterdata < the subsystem folders < app
// and the subsystem folders are ordered among themselves, lowest first:
//   users < messages < reminders < fleet < vehicles < fuel < trips
//   < travelorders < parts < stock < purchasing < tasks < workorders
//   < services < tires < costs < depreciation < sites < consumptions
//   < statistics < analysis < reports < calculators < online < maker
//   < dbimport
// A file includes only headers of its own folder and of lower ones, so no two
// folders can include each other. Every folder under src/ has its place in
// this order: a new one is reported until folderOrder() gives it one.
#include "support/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The order above, one folder a place.
const QStringList& folderOrder() {
    static const QStringList order = {
        "core", "data", "base", "ui", "masterdata",
        // the subsystem folders
        "users", "messages", "reminders", "fleet", "vehicles", "fuel", "trips", "travelorders",
        "parts", "stock", "purchasing", "tasks", "workorders", "services", "tires", "costs",
        "depreciation", "sites", "consumptions", "statistics", "analysis", "reports", "calculators",
        "online", "maker", "dbimport",
        // above every subsystem
        "app"};
    return order;
}

// The place of a folder in the order; -1 for one that has none.
int layerOf(const QString& folder) {
    return int(folderOrder().indexOf(folder));
}

// The folders under `sourceRoot` that have no place in the order.
QStringList unplacedFolders(const QString& sourceRoot) {
    QStringList unplaced;
    for (const QString& folder : QDir(sourceRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (layerOf(folder) < 0)
            unplaced << folder;
    return unplaced;
}

// "fuel/fuelpage.cpp:3: includes app/appcontext.h" for every include of a
// folder that lies higher in the order than the including file's, and for
// every include from or of a folder that has no place in it.
QStringList wrongIncludes(const QString& sourceRoot) {
    const QDir root(sourceRoot);
    const QRegularExpression include(
        QStringLiteral(R"re(^\s*#\s*include\s+"(([a-z_]+)/[^"]+)")re"));
    QStringList wrong;
    QDirIterator files(sourceRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        const qsizetype slash = relative.indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue; // main.cpp sits above every layer
        const QString own = relative.left(slash);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const auto match = include.match(QString::fromUtf8(file.readLine()));
            if (!match.hasMatch())
                continue;
            const QString other = match.captured(2);
            if (other == own || !root.exists(other))
                continue;
            const int mine = layerOf(own), theirs = layerOf(other);
            if (mine < 0 || theirs < 0 || theirs > mine)
                wrong << QStringLiteral("%1:%2: includes %3")
                             .arg(relative)
                             .arg(line)
                             .arg(match.captured(1));
        }
    }
    wrong.sort();
    return wrong;
}

TEST(LayersTest, NoSourceFileIncludesAHigherLayer) {
    const QString sources = qEnvironmentVariable("RODAVO_SOURCE_DIR") + QStringLiteral("/src");
    ASSERT_TRUE(QDir(sources + QStringLiteral("/base")).exists()) << sources.toStdString();
    EXPECT_EQ(wrongIncludes(sources), QStringList{});
}

TEST(LayersTest, EveryFolderHasOnePlaceInTheOrder) {
    const QString sources = qEnvironmentVariable("RODAVO_SOURCE_DIR") + QStringLiteral("/src");
    ASSERT_TRUE(QDir(sources + QStringLiteral("/base")).exists()) << sources.toStdString();
    EXPECT_EQ(unplacedFolders(sources), QStringList{});
    for (const QString& folder : folderOrder()) {
        EXPECT_EQ(folderOrder().count(folder), 1) << folder.toStdString();
        EXPECT_TRUE(QDir(sources + QLatin1Char('/') + folder).exists()) << folder.toStdString();
    }
}

TEST(LayersTest, TheCheckFindsEachKindOfWrongInclude) {
    TempFolder tree;
    for (const char* folder :
         {"core", "data", "base", "ui", "masterdata", "users", "fuel", "tires", "app", "newfolder"})
        QDir(tree.path()).mkdir(QLatin1String(folder));
    const struct {
        const char* file;
        const char* text;
        bool wrong;
    } cases[] = {
        {"data/a.cpp", "#include \"base/dialogs.h\"\n", true},
        {"ui/b.h", "  #  include \"app/tmainfrm.h\"\n", true},
        {"masterdata/c.cpp", "#include \"fuel/fillup.h\"\n", true},
        {"masterdata/c2.cpp", "#include \"users/login.h\"\n", true},
        // fuel lies below tires, users below both
        {"fuel/d.cpp", "#include \"tires/tire.h\"\n", true},
        {"users/d2.cpp", "#include \"fuel/fillup.h\"\n", true},
        {"tires/d3.cpp", "#include \"fuel/fillup.h\"\n#include \"users/login.h\"\n", false},
        {"fuel/e.cpp", "#include \"masterdata/lists.h\"\n#include \"fuel/e.h\"\n", false},
        {"users/e2.cpp", "#include \"masterdata/lists.h\"\n", false},
        {"app/f.cpp", "#include \"fuel/fuelpage.h\"\n#include \"core/clock.h\"\n", false},
        {"base/g.cpp", "#include <QString>\n#include \"support/x.h\"\n", false},
        // a folder without a place: nothing of it or in it passes
        {"newfolder/h.cpp", "#include \"core/clock.h\"\n", true},
        {"app/i.cpp", "#include \"newfolder/h.h\"\n", true},
    };
    QStringList expected;
    for (const auto& c : cases) {
        tree.write(QLatin1String(c.file), QByteArray(c.text));
        if (c.wrong)
            expected << QLatin1String(c.file);
    }
    QStringList found;
    for (const QString& line : wrongIncludes(tree.path()))
        found << line.section(QLatin1Char(':'), 0, 0);
    expected.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(unplacedFolders(tree.path()), QStringList{QStringLiteral("newfolder")});
}

} // namespace
