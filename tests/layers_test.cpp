// The source folders form layers, lowest first:
//   core < data < base < ui < masterdata < the subsystem folders < app
// A file includes only headers of its own folder and of lower layers; the
// subsystem folders (vehicles, fuel, users and those to come) share a layer
// and do not include one another.
#include "support/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

int layerOf(const QString& folder) {
    static const QStringList below = {"core", "data", "base", "ui", "masterdata"};
    if (folder == QLatin1String("app"))
        return 100;
    const qsizetype at = below.indexOf(folder);
    return at >= 0 ? int(at) : 50; // a subsystem folder
}

// "fuel/fuelpage.cpp:3: includes app/appcontext.h" for every include of a
// folder that lies in a higher layer than the including file's, or in
// another subsystem folder.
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
            if (theirs > mine || (theirs == 50 && mine == 50))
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

TEST(LayersTest, TheCheckFindsEachKindOfWrongInclude) {
    TempFolder tree;
    for (const char* folder : {"core", "data", "base", "ui", "masterdata", "fuel", "tires", "app"})
        QDir(tree.path()).mkdir(QLatin1String(folder));
    const struct {
        const char* file;
        const char* text;
        bool wrong;
    } cases[] = {
        {"data/a.cpp", "#include \"base/dialogs.h\"\n", true},
        {"ui/b.h", "  #  include \"app/tmainfrm.h\"\n", true},
        {"masterdata/c.cpp", "#include \"fuel/fillup.h\"\n", true},
        {"fuel/d.cpp", "#include \"tires/tire.h\"\n", true},
        {"fuel/e.cpp", "#include \"masterdata/lists.h\"\n#include \"fuel/e.h\"\n", false},
        {"app/f.cpp", "#include \"fuel/fuelpage.h\"\n#include \"core/clock.h\"\n", false},
        {"base/g.cpp", "#include <QString>\n#include \"support/x.h\"\n", false},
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
}

} // namespace
