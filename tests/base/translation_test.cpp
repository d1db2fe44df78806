/*
 * Checks how gettext PO text becomes a map from key to text, how a language code becomes a file
 * path, and how a table of program texts moves from one language to another. The parser cases feed
 * byte strings straight to parsePo. The switching cases lay PO files out in a folder of their own,
 * call switchLanguage, and then look at both results: the TextTable it changed in place and the
 * DesignCaptions it returned. The shipped language files go through the same reader, found by way
 * of an environment variable that must name the source directory before the run.
 */
#include "base/translation.h"

#include "base/texttable.h"
#include "core/exceptions.h"
#include "support/qtprinters.h"
#include "support/ribbonentries.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using Texts = QHash<QString, QString>;

// Sorted, so that a failure prints keys and texts.
std::map<QString, QString> sorted(const QHash<QString, QString>& texts) {
    // QHash iterates in no defined order, so two equal hashes could print differently; the map
    // gives both sides of a comparison the same order. Hash keys are unique here, so emplace drops
    // nothing.
    std::map<QString, QString> out;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        out.emplace(it.key(), it.value());
    return out;
}

// An unset variable gives an empty string, and the paths built on it then start at the file
// system's root, so the tests of shipped files fail at opening them.
QString sourceDir() {
    return qEnvironmentVariable("RODAVO_SOURCE_DIR");
}

// EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
// function that returns bytes. After a failed open the caller goes on with an empty array, so
// later checks may fail as well.
QByteArray readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Turns the parser's exception into a text that a table of cases can compare. Input that parses
// yields "no error", which equals no expected message, so a fault that goes undetected fails its
// case.
std::string parseError(const QByteArray& po) {
    try {
        parsePo(po);
    } catch (const EParserError& e) {
        return e.message().toStdString();
    }
    return "no error";
}

// True only if each entry shows its default text; one leftover translation is enough for false.
bool allDefaults(const TextTable& texts) {
    for (const TextTable::Entry& e : texts.entries())
        if (e.currentText != e.defaultText)
            return false;
    return true;
}

// A program folder of its own with the given translation files in languages/.
class ProgramFolder {
public:
    void write(const QString& relative, const QByteArray& bytes) const {
        const QString path = folder_.file(relative);
        // The languages folder does not exist at first, so the parent is created before the file
        // is written. For a name without a folder, such as "bad.po", the parent is the program
        // folder itself and mkpath has nothing to do.
        QDir().mkpath(QFileInfo(path).path());
        folder_.write(relative, bytes);
    }
    QString path() const { return folder_.path(); }

private:
    TempFolder folder_;
};

// Builds PO text whose keys stand in msgctxt with an empty msgid, so the context alone is the key.
// Texts go in as they are: a quote or backslash must already be escaped by the caller. The blank
// line after each entry lets further PO text be appended to the result.
QByteArray po(std::initializer_list<std::pair<const char*, const char*>> entries) {
    QByteArray out;
    for (const auto& [key, text] : entries)
        out += QByteArray("msgctxt \"") + key + "\"\nmsgid \"\"\nmsgstr \"" + text + "\"\n\n";
    return out;
}

} // namespace

// The expected map is compared whole, so an entry that should have been left out fails the test
// just as a missing one does.
TEST(PoReader, ReadsTheSampleFile) {
    const Texts read =
        parsePo(readFile(sourceDir() + QStringLiteral("/tests/fixtures/languages/sample.po")));
    // Left out: the header, the two fuzzy entries, the empty msgstr, the
    // plural entry and the obsolete (#~) one.
    const Texts expected{
        {QStringLiteral("stringsunit.msg_6"), QStringLiteral("Anmeldung fehlgeschlagen!")},
        {QStringLiteral("stringsunit.msg_286"),
         QStringLiteral("Zeile 1\n\tZeile 2 mit \"Anführung\" und C:\\Pfad")},
        {QStringLiteral("tmainfrm.btnLogin.caption"), QStringLiteral("Anmelden")},
        {QStringLiteral("tmainfrm.changebtn.caption"), QStringLiteral("Datenbank wechseln")},
    };
    EXPECT_EQ(sorted(read), sorted(expected));
}

TEST(PoReader, SmallInputs) {
    const struct {
        // Several cases fix how far an entry reaches. A blank line between msgid and msgstr does
        // not end it, a new msgid after a msgstr starts the next one even without a blank line,
        // and strings on following lines are joined, so "a" and "b" give "ab".
        const char* name;
        QByteArray po;
        // The key is the msgctxt if there is one, otherwise the msgid. An entry where both are
        // empty is dropped without an error, like the header.
        Texts expected;
    } cases[] = {
        {"empty file", "", {}},
        {"only comments", "# a\n#, fuzzy\n", {}},
        {"byte order mark and CRLF",
         "\xEF\xBB\xBFmsgctxt \"k\"\r\nmsgid \"x\"\r\nmsgstr \"a\"\r\n\"b\"\r\n",
         {{"k", "ab"}}},
        {"no blank line between entries",
         "msgid \"k1\"\nmsgstr \"1\"\nmsgid \"k2\"\nmsgstr \"2\"\nmsgctxt \"k3\"\nmsgid "
         "\"\"\nmsgstr "
         "\"3\"\n",
         {{"k1", "1"}, {"k2", "2"}, {"k3", "3"}}},
        {"blanks around keywords and after strings",
         "  msgid   \"k\"  \n\tmsgstr\"v\" \t\n",
         {{"k", "v"}}},
        {"a blank line between msgid and msgstr", "msgid \"k\"\n\nmsgstr \"v\"\n", {{"k", "v"}}},
        {"fuzzy applies to the next entry only",
         "#, fuzzy\nmsgid \"k1\"\nmsgstr \"1\"\n#: ref\nmsgid \"k2\"\nmsgstr \"2\"\n",
         {{"k2", "2"}}},
        {"a flag merely containing the word",
         "#, no-fuzzy-check\nmsgid \"k\"\nmsgstr \"v\"\n",
         {{"k", "v"}}},
        {"context given but empty uses no key", "msgctxt \"\"\nmsgid \"\"\nmsgstr \"v\"\n", {}},
        {"blanks at the ends are kept", "msgid \"k\"\nmsgstr \" v \"\n", {{"k", " v "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(parsePo(c.po)), sorted(c.expected));
    }
}

TEST(PoReader, FaultsNameTheirLine) {
    const struct {
        QByteArray po;
        // Messages carry the line but no file name, since parsePo sees only bytes; readPoFile adds
        // the name.
        const char* error;
    } cases[] = {
        {"msgid \"k\"\nmsgstr \"a\\x\"\n", "line 2: unknown escape \\x"},
        {"msgid \"k\"\nmsgstr \"open\n", "line 2: the string is not closed"},
        {"msgid \"k\"\nmsgstr \"a\\\"\n", "line 2: the string is not closed"},
        {"msgid \"k\"\nmsgstr \"a\" b\n", "line 2: text after the closing quote"},
        {"msgid \"k\"\nmsgstr v\n", "line 2: a quoted string is expected"},
        {"\"loose\"\n", "line 1: a string outside an entry"},
        {"msgid \"k\"\nmsgstr \"v\"\n\n\"after a blank line\"\n",
         "line 4: a string outside an entry"},
        {"# c\nmsgstr \"v\"\n", "line 2: msgstr without msgid"},
        {"\nmsgid \"k\"\n# c\nmsgstr \"v\"\n", "line 2: msgid without msgstr"},
        {"msgid \"k\"\n", "line 1: msgid without msgstr"},
        {"msgctxt \"k\"\nmsgstr \"v\"\n", "line 2: msgstr without msgid"},
        {"msgctxt \"a\"\nmsgctxt \"b\"\n", "line 1: msgctxt without msgid"},
        {"msgid \"k\"\nmsgstr \"1\"\nmsgstr \"2\"\n", "line 3: a second msgstr"},
        {"msgid \"k\"\nmsgstr \"1\"\n\nmsgid \"k\"\nmsgstr \"2\"\n",
         "line 4: a second entry for \"k\""},
        {"msgctxt \"k\"\nmsgid \"a\"\nmsgstr \"1\"\n#, fuzzy\nmsgctxt \"k\"\nmsgid \"b\"\nmsgstr "
         "\"\"\n",
         "line 5: a second entry for \"k\""},
        {"msgid \"k\"\nmsgstr[0] \"v\"\n", "line 2: msgstr[0] without msgid_plural"},
        {"msgid \"k\"\nmsgid_plural \"ks\"\nmsgstr \"v\"\n",
         "line 3: a plural entry needs msgstr[N]"},
        {"msgid_plural \"ks\"\n", "line 1: msgid_plural out of place"},
        {"msgid \"k\"\nmsgtxt \"v\"\n", "line 2: unknown keyword \"msgtxt\""},
        {"msgid \"k\"\nmsgstr \"\xC3\x28\"\n", "line 2: the text is not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.po.toStdString());
        EXPECT_EQ(parseError(c.po), c.error);
    }
}

// A malformed file and a missing one raise different exception types, so a caller can tell them
// apart.
TEST(PoReader, FileFaultsNameTheFile) {
    ProgramFolder folder;
    folder.write(QStringLiteral("bad.po"), "msgid \"k\"\n\nmsgid \"j\"\nmsgstr \"v\"\n");
    const QString bad = folder.path() + QStringLiteral("/bad.po");
    try {
        readPoFile(bad);
        // Reached only if readPoFile returned; without it a reader that accepts the file would
        // pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EParserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"%1\", line 1: msgid without msgstr")
                                   .arg(QDir::toNativeSeparators(bad)));
    }
    EXPECT_THROW(readPoFile(folder.path() + QStringLiteral("/missing.po")), EInOutError);
}

TEST(LanguageCode, OnlyPlainCodesBecomePaths) {
    // The accepted shape is two or three lower-case ASCII letters, then optionally one "_" or "-"
    // and a short suffix: "zh-Hans" passes, "de_DEUTS" with five letters does not. "en\n" is
    // listed because "$" in a regular expression also matches before a final line break.
    const struct {
        const char* code;
        bool plain;
    } cases[] = {
        {"en", true},           {"de", true},         {"fil", true},
        {"pt_BR", true},        {"zh-Hans", true},    {"", false},
        {"e", false},           {"EN", false},        {"engl", false},
        {"de_", false},         {"de_DE_x", false},   {"de_DEUTS", false},
        {"en\n", false},        {"en ", false},       {"en.po", false},
        {"..", false},          {"../x", false},      {"en/../../etc", false},
        {"/etc/passwd", false}, {"en\\..\\x", false}, {"d\xC3\xA9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(isLanguageCode(code), c.plain);
        // For a refused code the path is empty, so no file name is ever built from it.
        EXPECT_EQ(translationFile(QStringLiteral("/prog"), code).isEmpty(), !c.plain);
    }
    EXPECT_EQ(translationFile(QStringLiteral("/prog"), QStringLiteral("pt_BR")),
              QStringLiteral("/prog/languages/pt_BR.po"));
}

TEST(LanguageSwitch, ShippedLanguagesChangeMessagesAndRibbon) {
    const QString program = sourceDir() + QStringLiteral("/resources");
    // One code per line; skipping empty parts keeps a final line break from adding an empty code.
    const QStringList codes =
        QString::fromUtf8(readFile(program + QStringLiteral("/languages/language.txt")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_TRUE(codes.contains(QStringLiteral("en")));
    // With English alone the loop below would skip its only round and the test would pass without
    // checking anything.
    ASSERT_GE(codes.size(), 2);

    TextTable texts;
    // Taken before the first switch, while the table still holds its defaults, to compare each
    // translation with.
    const QString english = texts.text("spktab_1");
    for (const QString& code : codes) {
        if (code == QStringLiteral("en"))
            continue;
        SCOPED_TRACE(code.toStdString());
        const auto captions = switchLanguage(texts, program, code);
        ASSERT_TRUE(captions.has_value());
        EXPECT_NE(texts.text("msg_6"), QStringLiteral("Login failed!"));
        EXPECT_NE(texts.text("spktab_1"), english);
        // An empty result means that no translation was found, so these checks ask only for some
        // text and need no knowledge of the language.
        EXPECT_NE(captions->translate(QStringLiteral("btnLogin"), QStringLiteral("Login")),
                  QString());
        // Page captions and the login panel's labels are translated too.
        for (const char* design : {"Odometer", "Save", "Cancel"})
            EXPECT_NE(captions->translate(QString(), QLatin1String(design)), QString()) << design;
        // The design text is left empty here, so the label can be found by its control name alone;
        // the loop above does the reverse and leaves the name empty.
        for (const char* label : {"lbusername", "lbpassword"})
            EXPECT_NE(captions->translate(QLatin1String(label), QString()), QString()) << label;

        // Each round ends in English, so the next language starts from default texts. An English
        // file in the resources that gave other texts would fail the checks below.
        const auto back = switchLanguage(texts, program, QStringLiteral("en"));
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(back->isEmpty()); // every control shows its design caption again
        EXPECT_TRUE(allDefaults(texts));
    }
}

// English has default texts in the program, but a file for it still takes precedence over them.
TEST(LanguageSwitch, EnglishFileIsUsedWhenPresent) {
    ProgramFolder folder;
    folder.write(QStringLiteral("languages/en.po"),
                 po({{"stringsunit.msg_6", "Wrong user name or password!"}}));
    TextTable texts;
    ASSERT_TRUE(switchLanguage(texts, folder.path(), QStringLiteral("en")).has_value());
    EXPECT_EQ(texts.text("msg_6"), QStringLiteral("Wrong user name or password!"));
}

// The second switch must reset the table before it applies the new file. If it only laid bb over
// aa, msg_6 would still show "A6" from the language left behind.
TEST(LanguageSwitch, EntriesTheFileLacksShowEnglish) {
    ProgramFolder folder;
    folder.write(QStringLiteral("languages/aa.po"),
                 po({{"stringsunit.msg_5", "A5"}, {"stringsunit.msg_6", "A6"}}));
    folder.write(QStringLiteral("languages/bb.po"), po({{"stringsunit.msg_5", "B5"}}));
    TextTable texts;
    ASSERT_TRUE(switchLanguage(texts, folder.path(), QStringLiteral("aa")).has_value());
    ASSERT_TRUE(switchLanguage(texts, folder.path(), QStringLiteral("bb")).has_value());
    EXPECT_EQ(texts.text("msg_5"), QStringLiteral("B5"));
    EXPECT_EQ(texts.text("msg_6"), QStringLiteral("Login failed!"));
}

TEST(LanguageSwitch, DesignCaptionsComeFromCaptionKeysAndEnglishTexts) {
    ProgramFolder folder;
    // Only keys of the form tmainfrm, one control name, caption may reach byName; the hint, the
    // nested path, the empty name, the short key and the other form must all vanish. The entries
    // appended after po() have no msgctxt, so they are keyed by their English text. Of these
    // "Cancel" is empty and "Delete" is fuzzy, and neither may reach byText.
    folder.write(QStringLiteral("languages/aa.po"),
                 po({{"tmainfrm.btnLogin.caption", "Enter"},
                     {"tmainfrm.specloginbtn.caption", "Special"},
                     {"tmainfrm.btnLogin.hint", "not a caption"},
                     {"tmainfrm.pnlLogin.btnLogin.caption", "nested"},
                     {"tmainfrm..caption", "no name"},
                     {"tmainfrm.caption", "too short"},
                     {"tsettings.btnOk.caption", "another form"},
                     {"stringsunit.msg_6", "A6"}}) +
                     "msgid \"Login\"\nmsgstr \"Hinein\"\n\n"
                     "msgid \"Save\"\nmsgstr \"Sichern\"\n\n"
                     "msgid \"Cancel\"\nmsgstr \"\"\n\n"
                     "#, fuzzy\nmsgid \"Delete\"\nmsgstr \"L\xC3\xB6schen\"\n");
    TextTable texts;
    const auto captions = switchLanguage(texts, folder.path(), QStringLiteral("aa"));
    ASSERT_TRUE(captions.has_value());
    const Texts byName{{QStringLiteral("btnLogin"), QStringLiteral("Enter")},
                       {QStringLiteral("specloginbtn"), QStringLiteral("Special")}};
    const Texts byText{{QStringLiteral("Login"), QStringLiteral("Hinein")},
                       {QStringLiteral("Save"), QStringLiteral("Sichern")}};
    EXPECT_EQ(sorted(captions->byName), sorted(byName));
    EXPECT_EQ(sorted(captions->byText), sorted(byText));

    // A control's own entry comes before the one for its English text.
    const struct {
        // An empty name or an empty English text takes that lookup out of play: "specloginbtn"
        // without a text is still found by name, and "Save" without a name by text.
        const char* control;
        const char* english;
        const char* shown; // empty: the English text stays
    } cases[] = {
        {"btnLogin", "Login", "Enter"},
        {"btnOther", "Login", "Hinein"},
        {"", "Save", "Sichern"},
        {"btnSave", "Cancel", ""},
        {"btnDelete", "Delete", ""},
        {"specloginbtn", "", "Special"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "/" + c.english);
        // "btnLogin" with "Login" matches both maps and must give "Enter", while "btnOther" with
        // the same text falls through to "Hinein".
        EXPECT_EQ(captions->translate(QLatin1String(c.control), QLatin1String(c.english)),
                  QString::fromUtf8(c.shown));
    }
    EXPECT_FALSE(captions->isEmpty());
    EXPECT_TRUE(DesignCaptions{}.isEmpty());

    // The table keeps the captions given by English text for those code
    // places later (a chart's title), until English comes back.
    EXPECT_EQ(texts.caption(QStringLiteral("Save")), QStringLiteral("Sichern"));
    // An unknown text comes back unchanged. "Enter" is unknown too: it is a translation stored
    // under a control's name, not an English text with an entry.
    EXPECT_EQ(texts.caption(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    EXPECT_EQ(texts.caption(QStringLiteral("Enter")), QStringLiteral("Enter"));
    // The folder holds no en.po, yet the switch succeeds and drops the captions of the language
    // before.
    ASSERT_TRUE(switchLanguage(texts, folder.path(), QStringLiteral("en")).has_value());
    EXPECT_EQ(texts.caption(QStringLiteral("Save")), QStringLiteral("Save"));
}

TEST(LanguageSwitch, WithoutAUsableFileNothingChanges) {
    ProgramFolder folder;
    // This language is put in force first, so its "A6" shows whether a refused switch left the
    // table alone; the defaults could not tell that from a reset.
    folder.write(QStringLiteral("languages/aa.po"), po({{"stringsunit.msg_6", "A6"}}));
    // Files an unsafe code would reach if it were made into a path.
    folder.write(QStringLiteral("x.po"), po({{"stringsunit.msg_6", "outside"}}));
    folder.write(QStringLiteral("etc.po"), po({{"stringsunit.msg_6", "outside"}}));
    // The folder must exist for "en/../../etc" to resolve on file systems that look up each step
    // of a path. It then leads from languages/en up to etc.po in the program folder, just as
    // "../x" leads to x.po.
    QDir().mkpath(folder.path() + QStringLiteral("/languages/en"));
    folder.write(QStringLiteral("languages/en_XX.po"), "msgid \"k\"\n"); // malformed

    TextTable texts;
    ASSERT_TRUE(switchLanguage(texts, folder.path(), QStringLiteral("aa")).has_value());
    for (const char* code : {"fr", "", "../x", "en/../../etc", "aa.po"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(switchLanguage(texts, folder.path(), QString::fromLatin1(code)).has_value());
        EXPECT_EQ(texts.text("msg_6"), QStringLiteral("A6"));
    }
    // A malformed file throws instead of returning no value. The table still shows "A6"
    // afterwards, so the file has to be parsed completely before any text is replaced.
    EXPECT_THROW(switchLanguage(texts, folder.path(), QStringLiteral("en_XX")), EParserError);
    EXPECT_EQ(texts.text("msg_6"), QStringLiteral("A6"));
}

// The language list shows each language by the name its own file gives it,
// English by the program's own; a language whose file is missing, faulty or
// names none shows its code.
TEST(LanguageSwitch, ALanguageIsNamedByItsOwnFile) {
    ProgramFolder folder;
    // The key stringsunit.language_1 holds a language's name for itself.
    folder.write(QStringLiteral("languages/aa.po"), po({{"stringsunit.language_1", "Afaraf"}}));
    folder.write(QStringLiteral("languages/bb.po"), po({{"stringsunit.msg_6", "B6"}}));
    folder.write(QStringLiteral("languages/cc.po"), "msgid \"k\"\n"); // malformed
    TextTable texts;
    // The names do not follow the language in force.
    ASSERT_TRUE(switchLanguage(texts, folder.path(), QStringLiteral("aa")).has_value());
    // "English" is expected although aa is in force, so the name comes from the default text and
    // not from the current one. A malformed cc.po must not throw here either, as one bad file
    // would otherwise break the whole list.
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"en", "English"}, {"aa", "Afaraf"}, {"bb", "bb"},
                 {"cc", "cc"},      {"dd", "dd"},     {"../aa", "../aa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(languageName(texts, folder.path(), QString::fromLatin1(c.code)),
                  QString::fromUtf8(c.name));
    }
    EXPECT_EQ(languageName(texts, sourceDir() + QStringLiteral("/resources"), QStringLiteral("de")),
              QStringLiteral("Deutsch"));
}

TEST(LanguageSwitch, ShippedFilesUseOnlyKnownKeys) {
    const QDir languages(sourceDir() + QStringLiteral("/resources/languages"));
    const QStringList files = languages.entryList({QStringLiteral("*.po")}, QDir::Files);
    const QStringList codes =
        QString::fromUtf8(readFile(languages.filePath(QStringLiteral("language.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(files.isEmpty());
    // Together with the check on file names below, this ties the list and the folder to each
    // other: each listed code except English has a file, and each file is listed.
    for (const QString& code : codes) {
        EXPECT_TRUE(isLanguageCode(code)) << code.toStdString();
        if (code != QStringLiteral("en")) {
            EXPECT_TRUE(files.contains(code + QStringLiteral(".po"))) << code.toStdString();
        }
    }

    // Stays at its defaults; it serves only as the list of valid ids.
    const TextTable table;
    const QRegularExpression text(QStringLiteral("^stringsunit\\.(.+)$"));
    const QRegularExpression caption(
        QStringLiteral("^tmainfrm\\.[A-Za-z_][A-Za-z0-9_]*\\.caption$"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(codes.contains(QFileInfo(file).completeBaseName()));
        // Declared inside the loop so that the texts noted for one file cannot excuse an unknown
        // key in the next.
        QSet<QString> byText;
        const Texts read = readPoFile(languages.filePath(file), &byText);
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            if (byText.contains(it.key()))
                continue; // a design caption by its English text
            // A misspelt key does no harm at run time except that its text stays English, so it is
            // caught here by looking its id up in the table.
            const auto m = text.match(it.key());
            if (m.hasMatch()) {
                EXPECT_TRUE(table.contains(m.captured(1).toLatin1().constData()))
                    << it.key().toStdString();
            } else {
                EXPECT_TRUE(caption.match(it.key()).hasMatch()) << it.key().toStdString();
            }
        }
        // What a user sees first: the ribbon, the login panel and its messages.
        const std::set<QByteArray> login{"msg_5", "msg_6", "msg_285", "msg_286", "msg_287"};
        for (const TextTable::Entry& e : table.entries())
            if (isRibbonEntry(e.id) || login.count(e.id)) {
                // The reader leaves out fuzzy and empty entries, so one that is present in the
                // file but not really translated fails here too.
                EXPECT_TRUE(read.contains(TextTable::fullName(e.id))) << e.id.toStdString();
            }
        for (const char* control :
             {"btnLogin", "changebtn", "specloginbtn", "lbusername", "lbpassword"})
            EXPECT_TRUE(read.contains(QStringLiteral("tmainfrm.%1.caption").arg(control)))
                << control;
    }
}
