// Pages talk to each other through calls (the shell, the session, plain
// logic), not through each other's widgets. Outside app/, which builds the
// window and may reach any of its parts:
//   - no lookup starts from the top-level window (window()->findChild, or a
//     variable set to window() and searched), nor from the application's
//     list of widgets;
//   - a widget is looked up by name only when its folder writes that name
//     somewhere besides the lookup (the folder made it), never when only
//     another folder does.
// The include order cannot see these links: a lookup by name compiles
// without the other page's header. For the same reason a page folder reaches
// the data module's datasets through their definitions (fuel::tblFuel), never
// by a name in a string: the definition it needs comes from its own folder
// or the data module, and another folder's is out of its reach.
#include "support/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct SourceFile {
    QString relative; // fuel/fuelpage.cpp
    QString folder;   // fuel
    QString text;
};

std::vector<SourceFile> sourcesUnder(const QString& sourceRoot) {
    const QDir root(sourceRoot);
    std::vector<SourceFile> sources;
    QDirIterator files(sourceRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        const qsizetype slash = relative.indexOf(QLatin1Char('/'));
        QFile file(path);
        if (slash < 0 || !file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        sources.push_back({relative, relative.left(slash), QString::fromUtf8(file.readAll())});
    }
    return sources;
}

int lineAt(const QString& text, qsizetype offset) {
    return int(text.left(offset).count(QLatin1Char('\n'))) + 1;
}

// "reminders/reminderpage.cpp:12: looks up s5" for every lookup of a widget
// another folder names, and "...: searches the window" for every search from
// the top-level window, in the files outside app/.
QStringList foreignLookups(const QString& sourceRoot) {
    const std::vector<SourceFile> sources = sourcesUnder(sourceRoot);
    static const QRegularExpression lookup(
        QStringLiteral(R"re(findChild(?:ren)?\s*<[^>]*>\s*\(\s*(?:QStringLiteral|QLatin1String|)re"
                       R"re(QString::fromLatin1|QStringView|u)?\s*\(?\s*u?"([^"]+)")re"));
    static const QRegularExpression literal(QStringLiteral(R"re("([A-Za-z_][A-Za-z0-9_]*)")re"));
    static const QRegularExpression keptWindow(
        QStringLiteral(R"re(\b([A-Za-z_]\w*)\s*=[^;=]*\bwindow\(\)\s*(?::\s*nullptr\s*)?;)re"));
    static const QRegularExpression appWidgets(
        QStringLiteral(R"re(\b(?:QApplication|qApp|QGuiApplication)\s*(?:::|->)\s*)re"
                       R"re((?:topLevelWidgets|allWidgets|activeWindow)\b)re"));

    // The names each folder writes outside its lookups.
    QHash<QString, QSet<QString>> written;
    for (const SourceFile& source : sources) {
        QList<std::pair<qsizetype, qsizetype>> looked;
        for (auto m = lookup.globalMatch(source.text); m.hasNext();) {
            const auto match = m.next();
            looked.append({match.capturedStart(1), match.capturedEnd(1)});
        }
        for (auto m = literal.globalMatch(source.text); m.hasNext();) {
            const auto match = m.next();
            const qsizetype at = match.capturedStart(1);
            if (std::none_of(looked.begin(), looked.end(), [at](const auto& span) {
                    return at >= span.first && at < span.second;
                }))
                written[source.folder].insert(match.captured(1));
        }
    }

    QStringList found;
    const auto report = [&found](const SourceFile& source, qsizetype offset, const QString& what) {
        found << QStringLiteral("%1:%2: %3")
                     .arg(source.relative)
                     .arg(lineAt(source.text, offset))
                     .arg(what);
    };
    for (const SourceFile& source : sources) {
        if (source.folder == QLatin1String("app"))
            continue;
        for (auto m = lookup.globalMatch(source.text); m.hasNext();) {
            const auto match = m.next();
            const QString name = match.captured(1);
            if (written.value(source.folder).contains(name))
                continue;
            for (auto other = written.cbegin(); other != written.cend(); ++other) {
                if (other.key() != source.folder && other.value().contains(name)) {
                    report(source, match.capturedStart(), QStringLiteral("looks up ") + name);
                    break;
                }
            }
        }
        QStringList tops{QStringLiteral("window\\(\\)")};
        for (auto m = keptWindow.globalMatch(source.text); m.hasNext();)
            tops << QStringLiteral("\\b") + m.next().captured(1);
        const QRegularExpression search(
            QStringLiteral("(?:%1)\\s*->\\s*findChild").arg(tops.join(QLatin1Char('|'))));
        for (auto m = search.globalMatch(source.text); m.hasNext();)
            report(source, m.next().capturedStart(), QStringLiteral("searches the window"));
        for (auto m = appWidgets.globalMatch(source.text); m.hasNext();)
            report(source, m.next().capturedStart(), QStringLiteral("searches the application"));
    }
    found.sort();
    return found;
}

// "fuel/fuelpage.cpp:12: names tblFuel" for every dataset of the data module
// looked up by a name in a string outside the data module itself.
QStringList datasetsByName(const QString& sourceRoot) {
    static const QRegularExpression byName(QStringLiteral(
        R"re(\b(?:db|entry|dm)\s*\.\s*dataset\s*\(\s*(?:(?:QStringLiteral|QLatin1String|)re"
        R"re(QString::fromLatin1|QStringView)\s*\(\s*)?u?"(\w+)")re"));
    QStringList found;
    for (const SourceFile& source : sourcesUnder(sourceRoot)) {
        if (source.folder == QLatin1String("data"))
            continue;
        for (auto m = byName.globalMatch(source.text); m.hasNext();) {
            const auto match = m.next();
            found << QStringLiteral("%1:%2: names %3")
                         .arg(source.relative)
                         .arg(lineAt(source.text, match.capturedStart()))
                         .arg(match.captured(1));
        }
    }
    found.sort();
    return found;
}

TEST(PageLinksTest, NoPageLooksUpAnotherFoldersWidgets) {
    const QString sources = qEnvironmentVariable("RODAVO_SOURCE_DIR") + QStringLiteral("/src");
    ASSERT_TRUE(QDir(sources + QStringLiteral("/base")).exists()) << sources.toStdString();
    const QStringList found = foreignLookups(sources);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(PageLinksTest, TheCheckFindsEachKindOfForeignLookup) {
    TempFolder tree;
    for (const char* folder : {"app", "fuel", "reminders", "ui"})
        QDir(tree.path()).mkdir(QLatin1String(folder));
    const struct {
        const char* file;
        const char* text;
        const char* found; // the finding's text after the line, or nullptr
    } cases[] = {
        // the Main page's field, made in app/, read from a reminder page
        {"app/mainpage.cpp", "s5->setObjectName(QStringLiteral(\"s5\"));\n", nullptr},
        {"reminders/a.cpp", "auto* s = findChild<QLabel*>(QStringLiteral(\"s5\"));\n",
         "looks up s5"},
        // a folder's own widget, or one built from a prefix, is its own
        {"fuel/b.cpp", "f.edit(\"dbfuelcost\");\nfindChild<QLineEdit*>(u\"dbfuelcost\");\n",
         nullptr},
        {"fuel/c.cpp", "findChild<QLineEdit*>(QStringLiteral(\"fueltype1\"));\n", nullptr},
        // searches from the top
        {"ui/d.cpp", "auto* w = window()->findChild<QWidget*>(name);\n", "searches the window"},
        {"ui/e.cpp", "QWidget* top = window();\nauto* b = top->findChildren<QWidget*>(n);\n",
         "searches the window"},
        {"ui/f.cpp", "for (QWidget* w : QApplication::topLevelWidgets()) {}\n",
         "searches the application"},
        // a window used as a dialog's parent is no search
        {"ui/g.cpp", "runWaiting(window(), text, work);\n", nullptr},
        // app/ builds the window and may reach any part of it
        {"app/h.cpp", "window()->findChild<QLabel*>(QStringLiteral(\"dbfuelcost\"));\n", nullptr},
    };
    QStringList expected;
    for (const auto& c : cases) {
        tree.write(QLatin1String(c.file), QByteArray(c.text));
        if (c.found)
            expected << QLatin1String(c.file) + QLatin1String(": ") + QLatin1String(c.found);
    }
    QStringList found;
    for (const QString& line : foreignLookups(tree.path()))
        found << line.section(QLatin1Char(':'), 0, 0) + QLatin1String(": ") +
                     line.section(QLatin1String(": "), 1);
    expected.sort();
    EXPECT_EQ(found, expected) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(PageLinksTest, DatasetsAreReachedThroughDefinitions) {
    const QString sources = qEnvironmentVariable("RODAVO_SOURCE_DIR") + QStringLiteral("/src");
    ASSERT_TRUE(QDir(sources + QStringLiteral("/base")).exists()) << sources.toStdString();
    const QStringList found = datasetsByName(sources);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();

    TempFolder tree;
    for (const char* folder : {"app", "data", "fuel", "tires", "ui"})
        QDir(tree.path()).mkdir(QLatin1String(folder));
    tree.write(QStringLiteral("fuel/a.cpp"),
               "Dataset& f = app_.db.dataset(u\"tblFuel\");\n"
               "Dataset& t = app.db.dataset(QStringLiteral(\"tblTires\"));\n"
               "Dataset& own = app.db.dataset(fuel::tblFuel);\n");
    tree.write(QStringLiteral("tires/b.cpp"), "entry.dataset(QString::fromLatin1(\"tblTire\"));\n");
    tree.write(QStringLiteral("app/c.cpp"), "app_.db.dataset(u\"tblActiveVehicle\");\n");
    tree.write(QStringLiteral("ui/d.cpp"), "Dataset& l = dm.dataset(u\"tblLicense\");\n");
    // The data module finds its own datasets by name.
    tree.write(QStringLiteral("data/e.cpp"), "return dm.dataset(u\"tblActiveVehicle\");\n");
    EXPECT_EQ(datasetsByName(tree.path()),
              (QStringList{"app/c.cpp:1: names tblActiveVehicle", "fuel/a.cpp:1: names tblFuel",
                           "fuel/a.cpp:2: names tblTires", "tires/b.cpp:1: names tblTire",
                           "ui/d.cpp:1: names tblLicense"}));
}

} // namespace
