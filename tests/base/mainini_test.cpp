/*
 * Checks how MainIni reads, keeps and rewrites the settings file, with real files in a temporary
 * folder. A test puts bytes on disk or lets a write create them, works through the object, and
 * then compares the exact file bytes or the values read back. Problems with the file are not
 * thrown but go to a reporter callback, which the fixture collects in reports, so the number of
 * reports is part of what is tested. A write reaches the disk at once; where that fails, the value
 * stays in memory until a later write succeeds.
 */
#include "base/mainini.h"

#include "core/exceptions.h"
#include "support/filesizelimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <ostream>
#include <utility>
#include <vector>

// gtest looks for PrintTo in the namespace of the argument's type, and QString is in the global
// one; inside the anonymous namespace below it would not be found, and a failed comparison would
// show the string in gtest's generic form.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct Report {
    QString errClass;
    QString message;
};

class MainIniTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Rodavo.ini")); }

    // ASSERT_TRUE returns from this helper alone and does not stop the calling test, though the
    // test is marked as failed. The file is closed when the method returns, because QFile closes
    // it in its destructor, so a MainIni can read it next.
    void writeFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray fileBytes() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Builds a new object, which reads the file as it is now. Reports of all objects made here end
    // up in the same vector, and the callback holds this, so the object must not outlive the
    // fixture.
    MainIni open() {
        return MainIni(path(), [this](const QString& errClass, const QString& message) {
            reports.push_back({errClass, message});
        });
    }

    // Root is not held back by permission bits, so tests that rely on chmod to block access ask
    // this first.
    static bool runningAsRoot() { return geteuid() == 0; }

    QTemporaryDir dir;
    std::vector<Report> reports;
};

// A comma as decimal separator and a day.month.year date show that the
// formats given are the ones used.
FormatSettings europeanFormats() {
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    fs.DateSeparator = QLatin1Char('.');
    fs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    return fs;
}

TEST_F(MainIniTest, EveryKindReadsBackAfterReopeningWithItsStoredForm) {
    const FormatSettings fs = europeanFormats();
    {
        MainIni ini = open();
        ini.writeString(QStringLiteral("Settings"), QStringLiteral("Language"),
                        QStringLiteral(" de "));
        ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("LastSite"), -1);
        ini.writeBool(QStringLiteral("Settings"), QStringLiteral("FullScreen"), true);
        ini.writeBool(QStringLiteral("Settings"), QStringLiteral("ConfirmExit"), false);
        ini.writeFloat(QStringLiteral("Settings"), QStringLiteral("LimitRed"), 2.5);
        // The slashes in the short date format stand for the date separator, so dd/mm/yyyy with a
        // point gives 05.03.2024. The float above takes no formats and is written with a point
        // even so.
        ini.writeDate(QStringLiteral("Settings"), QStringLiteral("LastBackup"), QDate(2024, 3, 5),
                      fs);
    }
    EXPECT_EQ(fileBytes(), "[Settings]\n"
                           "Language= de \n"
                           "LastSite=-1\n"
                           "FullScreen=1\n"
                           "ConfirmExit=0\n"
                           "LimitRed=2.5\n"
                           "LastBackup=05.03.2024\n");

    const MainIni ini = open();
    const QString s = QStringLiteral("Settings");
    // The defaults passed here differ from the stored values, so a key that was not found could
    // not pass unnoticed. The blanks around " de " survive, since a string value is not trimmed.
    EXPECT_EQ(ini.readString(s, QStringLiteral("Language"), {}), QStringLiteral(" de "));
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("LastSite"), 7), -1);
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("FullScreen"), false));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("ConfirmExit"), true));
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("LimitRed"), 0, fs), 2.5);
    EXPECT_EQ(ini.readDate(s, QStringLiteral("LastBackup"), {}, fs), QDate(2024, 3, 5));
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainIniTest, AccentedTextIsStoredAsUtf8AndReadsBack) {
    const QString name = QStringLiteral("Čačak d.o.o. – Šiđan Žugić, Győr €");
    open().writeString(QStringLiteral("Settings"), QStringLiteral("FontName"), name);

    EXPECT_EQ(fileBytes(), "[Settings]\nFontName=" + name.toUtf8() + "\n");
    EXPECT_EQ(open().readString(QStringLiteral("Settings"), QStringLiteral("FontName"), {}), name);
}

TEST_F(MainIniTest, KeysWithBlanksAreFoundOnlyUnderTheirExactName) {
    // Blanks around a key are dropped while reading, those inside it count. The stored values are
    // 0 and the default is true, so false means the key was found and true that it was not.
    writeFile("[Modules]\n"
              "Online Data=0\n"
              "  Work Order  =0\n");
    const MainIni ini = open();
    const QString modules = QStringLiteral("Modules");

    EXPECT_FALSE(ini.readBool(modules, QStringLiteral("Online Data"), true));
    EXPECT_FALSE(ini.readBool(modules, QStringLiteral("Work Order"), true));
    // Spacing, letter case and the underscore each make another key; the section name below is
    // case-sensitive too.
    for (const char* other : {"OnlineData", "Online  Data", "online data", "Online_Data"})
        EXPECT_TRUE(ini.readBool(modules, QString::fromLatin1(other), true)) << other;
    EXPECT_TRUE(ini.readBool(QStringLiteral("modules"), QStringLiteral("Online Data"), true));
}

TEST_F(MainIniTest, ReadingAnAbsentKeyWritesNothing) {
    {
        const MainIni ini = open();
        EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 1), 1);
        EXPECT_FALSE(ini.valueExists(QStringLiteral("Settings"), QStringLiteral("Starts")));
    }
    EXPECT_FALSE(QFileInfo::exists(path())) << "a missing file is not created by reads";

    const QByteArray original = "[Settings]\nLanguage=hu\n";
    writeFile(original);
    const MainIni ini = open();
    EXPECT_EQ(
        ini.readString(QStringLiteral("Settings"), QStringLiteral("Starts"), QStringLiteral("1")),
        QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Email"), QStringLiteral("EmailPort"), {}), QString());
    EXPECT_EQ(fileBytes(), original);
}

TEST_F(MainIniTest, ValuesThatDoNotConvertGiveTheDefault) {
    const FormatSettings fs = europeanFormats();
    // The upper lines fail in different ways: 99999999999 is beyond a 32-bit int, 31.02.2024 has
    // the right form but is no day of the calendar, and 2024-03-05 is a real day in a form the
    // given formats do not read.
    writeFile("[Settings]\n"
              "Word=abc\n"
              "Empty=\n"
              "Trailing=12x\n"
              "Fraction=1.5\n"
              "TooBig=99999999999\n"
              "BadDate=31.02.2024\n"
              "IsoDate=2024-03-05\n"
              "Padded= 42 \n"
              "Two=2\n"
              "Minus=-1\n");
    const MainIni ini = open();
    const QString s = QStringLiteral("Settings");

    for (const char* key : {"Word", "Empty", "Trailing", "Fraction", "TooBig"})
        EXPECT_EQ(ini.readInteger(s, QString::fromLatin1(key), 7), 7) << key;
    // Both defaults are tried, since with one of them a fixed answer would look the same as the
    // default.
    for (const char* key : {"Word", "Empty", "Trailing", "Fraction"}) {
        EXPECT_TRUE(ini.readBool(s, QString::fromLatin1(key), true)) << key;
        EXPECT_FALSE(ini.readBool(s, QString::fromLatin1(key), false)) << key;
    }
    for (const char* key : {"Word", "Empty"})
        EXPECT_DOUBLE_EQ(ini.readFloat(s, QString::fromLatin1(key), 9.25, fs), 9.25) << key;
    for (const char* key : {"Word", "Empty", "BadDate", "IsoDate"})
        EXPECT_EQ(ini.readDate(s, QString::fromLatin1(key), QDate(2000, 1, 1), fs),
                  QDate(2000, 1, 1))
            << key;

    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Padded"), 7), 42);
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("Two"), false)) << "any nonzero integer is on";
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("Minus"), false));
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Minus"), 7), -1);
}

// A number is written with a point whatever the decimal separator in force,
// so the file is the same under every desktop locale; a number written with
// the formats' separator (by an earlier version, or by hand) still reads.
TEST_F(MainIniTest, NumbersAreWrittenWithAPointAndReadWithEitherSeparator) {
    const FormatSettings comma = europeanFormats();
    const FormatSettings point;
    writeFile("[Settings]\nComma=1,25\nPoint=1.25\n");
    {
        MainIni ini = open();
        ini.writeFloat(QStringLiteral("Settings"), QStringLiteral("Written"), -0.5);
    }
    EXPECT_EQ(fileBytes(), "[Settings]\nComma=1,25\nPoint=1.25\nWritten=-0.5\n");
    // Infinity and NaN read as no number: they are never written.
    for (const double nonNumber : {std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()}) {
        // The exception comes before anything is changed: Written stays -0.5 in the file, as the
        // comparison after the loop shows.
        MainIni ini = open();
        EXPECT_THROW(ini.writeFloat(QStringLiteral("Settings"), QStringLiteral("Written"), nonNumber),
                     EInvalidArgument);
    }
    EXPECT_EQ(fileBytes(), "[Settings]\nComma=1,25\nPoint=1.25\nWritten=-0.5\n");
    const MainIni ini = open();
    const QString s = QStringLiteral("Settings");
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Comma"), 9, comma), 1.25);
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Point"), 9, comma), 1.25);
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Point"), 9, point), 1.25);
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Written"), 9, comma), -0.5);
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Comma"), 9, point), 9)
        << "a comma is no decimal separator where the formats have a point";
}

// A hand-kept file: comments, blank lines, an odd order, CRLF line ends, a
// line that means nothing, a key outside any section.
const QByteArray kHandKeptFile = "; Rodavo settings\r\n"
                                 "orphan=1\r\n"
                                 "\r\n"
                                 "[Settings]\r\n"
                                 "Width=800\r\n"
                                 "# window\r\n"
                                 "Height = 600\r\n"
                                 "this line means nothing\r\n"
                                 "\r\n"
                                 "; mail follows\r\n"
                                 "[Email]\r\n"
                                 "EmailHost=smtp.example.org\r\n";

TEST_F(MainIniTest, RewriteKeepsOrderCommentsAndUnreadableLines) {
    writeFile(kHandKeptFile);
    MainIni ini = open();
    // Height is changed where it stands and loses the blanks around its equals sign. Top is new
    // and goes after the last key of its section, before the unreadable line; the new section
    // Modules goes to the end of the file. The line ends become plain LF throughout, also on lines
    // whose keys were not written.
    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Height"), 700);
    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Top"), 5);
    ini.writeString(QStringLiteral("Modules"), QStringLiteral("Online Data"), QStringLiteral("0"));

    EXPECT_EQ(fileBytes(), "; Rodavo settings\n"
                           "orphan=1\n"
                           "\n"
                           "[Settings]\n"
                           "Width=800\n"
                           "# window\n"
                           "Height=700\n"
                           "Top=5\n"
                           "this line means nothing\n"
                           "\n"
                           "; mail follows\n"
                           "[Email]\n"
                           "EmailHost=smtp.example.org\n"
                           "[Modules]\n"
                           "Online Data=0\n");
}

// Line ends written by other programs (CR LF, several CRs) read as the
// value the next rewrite keeps.
TEST_F(MainIniTest, CarriageReturnsEndTheLineAndValuesSurviveARewrite) {
    // The CRs directly before the LF belong to the line end, whether one or two, so b is 2. The CR
    // in the middle of c is part of the value, though, and must come back from the rewritten file
    // as well.
    writeFile("[S]\r\na=1\r\nb=2\r\r\nc=x\ry\n");
    MainIni ini = open();
    const auto values = [](MainIni& i) {
        QStringList v;
        for (const char* key : {"a", "b", "c"})
            v << i.readString(QStringLiteral("S"), QString::fromLatin1(key), QStringLiteral("-"));
        return v;
    };
    const QStringList read = values(ini);
    EXPECT_EQ(read,
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("x\ry")}));
    ini.writeString(QStringLiteral("S"), QStringLiteral("d"), QStringLiteral("4"));
    MainIni again = open();
    EXPECT_EQ(values(again), read);
}

TEST_F(MainIniTest, UnreadableLinesAreReportedOnceAndTheGoodLinesUsed) {
    writeFile(kHandKeptFile);
    MainIni ini = open();

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errClass, QStringLiteral("EParserError"));
    EXPECT_TRUE(reports[0].message.contains(QStringLiteral("Rodavo.ini")));
    EXPECT_TRUE(reports[0].message.contains(QStringLiteral("line 2")))
        << reports[0].message.toStdString();

    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Width"), 0), 800);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Height"), 0), 600);
    EXPECT_EQ(ini.readString(QStringLiteral("Email"), QStringLiteral("EmailHost"), {}),
              QStringLiteral("smtp.example.org"));
    // A key before the first section cannot be reached through an empty section name, though a
    // rewrite keeps its line.
    EXPECT_FALSE(ini.valueExists(QString(), QStringLiteral("orphan")));

    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Width"), 900);
    EXPECT_EQ(reports.size(), 1u) << "a rewrite does not report the file again";
}

TEST_F(MainIniTest, KeysAfterABrokenSectionHeaderBelongToNoSection) {
    writeFile("[Settings]\nWidth=800\n[Email\nWidth=1\n");
    const MainIni ini = open();

    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Width"), 0), 800);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].message.contains(QStringLiteral("line 3")))
        << reports[0].message.toStdString();
}

TEST_F(MainIniTest, RewriteGivesOwnerOnlyPermissions) {
    const auto mode = [this] {
        struct stat st {};
        EXPECT_EQ(stat(QFile::encodeName(path()).constData(), &st), 0);
        return st.st_mode & 07777;
    };

    open().writeInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 2);
    EXPECT_EQ(mode(), 0600u) << "a new file";

    // An existing file does not pass its wider mode on: a rewrite takes 0644 down to 0600.
    ASSERT_EQ(chmod(QFile::encodeName(path()).constData(), 0644), 0);
    open().writeInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 3);
    EXPECT_EQ(mode(), 0600u) << "a file that was readable by others";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Rodavo.ini")})
        << "no temporary file is left behind";
}

TEST_F(MainIniTest, AReadOnlyFolderIsReportedOnceAndValuesStayInMemory) {
    if (runningAsRoot())
        GTEST_SKIP() << "root writes into read-only folders";
    const QByteArray original = "[Settings]\nStarts=4\n";
    writeFile(original);
    const QByteArray folder = QFile::encodeName(dir.path());
    // Without write permission on the folder no file can be created in it. The settings file's own
    // mode is left alone, and still the save has to fail with the old content in place.
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);

    MainIni ini = open();
    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 5);
    ini.writeString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("hu"));

    // Two writes failed, but a lasting trouble is reported at its first occurrence alone.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errClass, QStringLiteral("EInOutError"));
    EXPECT_TRUE(reports[0].message.contains(QStringLiteral("Rodavo.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 0), 5);
    EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Language"), {}),
              QStringLiteral("hu"));
    EXPECT_EQ(fileBytes(), original);

    // Once the folder is writable the next write saves everything, and a
    // later failure is reported anew.
    ASSERT_EQ(chmod(folder.constData(), 0755), 0);
    // This write sets FullScreen, yet the file also gets the new Starts and Language, which the
    // failed writes left in memory.
    ini.writeBool(QStringLiteral("Settings"), QStringLiteral("FullScreen"), true);
    EXPECT_EQ(fileBytes(), "[Settings]\nStarts=5\nLanguage=hu\nFullScreen=1\n");

    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    ini.writeBool(QStringLiteral("Settings"), QStringLiteral("FullScreen"), false);
    // The successful save in between ended the first trouble, so the same failure counts as new.
    EXPECT_EQ(reports.size(), 2u);
    // Put back so that QTemporaryDir can delete the folder's contents at the end.
    ASSERT_EQ(chmod(folder.constData(), 0755), 0);
}

// A full disk must not empty the file: the write of the new content fails,
// the file keeps its earlier content and the failure is reported once.
TEST_F(MainIniTest, AFullDiskKeepsTheFileReportsOnceAndValuesStayInMemory) {
    const QByteArray original = "[Settings]\nStarts=4\nLanguage=de\n";
    writeFile(original);
    MainIni ini = open();
    {
        // The writes that should fail stay inside the braces, because the limit ends with this
        // object; outside them the file can be written again.
        const FileSizeLimit fullDisk(16);
        if (!fullDisk.active())
            GTEST_SKIP() << "the file size limit cannot be set";
        ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 5);
        ini.writeString(QStringLiteral("Settings"), QStringLiteral("Language"),
                        QStringLiteral("hu"));
    }
    EXPECT_EQ(fileBytes(), original);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Rodavo.ini")});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errClass, QStringLiteral("EInOutError"));
    EXPECT_TRUE(reports[0].message.contains(path())) << reports[0].message.toStdString();
    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 0), 5);

    // With room again the next write saves everything; a later full disk is
    // reported anew.
    ini.writeBool(QStringLiteral("Settings"), QStringLiteral("FullScreen"), true);
    EXPECT_EQ(fileBytes(), "[Settings]\nStarts=5\nLanguage=hu\nFullScreen=1\n");
    {
        const FileSizeLimit fullDisk(16);
        ini.writeBool(QStringLiteral("Settings"), QStringLiteral("FullScreen"), false);
    }
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(fileBytes(), "[Settings]\nStarts=5\nLanguage=hu\nFullScreen=1\n");
}

TEST_F(MainIniTest, AFileThatCannotBeUsedIsReportedOnceAndNeverOverwritten) {
    struct Case {
        const char* name;
        QByteArray bytes; // empty: a folder named Rodavo.ini
        mode_t mode;
        bool needsNonRoot;
    };
    // The first row gives its length, 23, because the content has a NUL byte in it, where a
    // construction from the plain literal would stop: 20 bytes of text and three more. In the
    // second, e8 followed by a plain u is not valid UTF-8. Mode 0200 allows writing but no
    // reading.
    const Case cases[] = {
        {"binary", QByteArray("[Settings]\nStarts=4\n\0\x01\x02", 23), 0600, false},
        {"not UTF-8", "[Company]\nCompanyName=Pe\xe8uh\n", 0600, false},
        {"folder", {}, 0700, false},
        {"no read permission", "[Settings]\nStarts=4\n", 0200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && runningAsRoot())
            continue;
        QTemporaryDir caseDir;
        const QString file = caseDir.filePath(QStringLiteral("Rodavo.ini"));
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(QDir(caseDir.path()).mkdir(QStringLiteral("Rodavo.ini")));
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            ASSERT_EQ(chmod(QFile::encodeName(file).constData(), c.mode), 0);
        }
        std::vector<Report> seen;
        MainIni ini(file, [&](const QString& errClass, const QString& message) {
            seen.push_back({errClass, message});
        });
        // The first and last cases hold Starts=4, but the default 1 comes back: a file that cannot
        // be used as a whole gives none of its values.
        EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 1), 1);
        ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 2);
        ini.writeString(QStringLiteral("Company"), QStringLiteral("CompanyName"),
                        QStringLiteral("x"));
        EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Starts"), 1), 2);

        // One report stands for the failed load and the two writes after it.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].errClass, QStringLiteral("EInOutError"));
        EXPECT_TRUE(seen[0].message.contains(file)) << seen[0].message.toStdString();
        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(QFileInfo(file).isDir());
        } else {
            // The file without read permission has to be made readable before its bytes can be
            // compared.
            chmod(QFile::encodeName(file).constData(), 0600);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.bytes);
        }
    }
}

TEST_F(MainIniTest, ReportsMadeBeforeAReporterIsSetAreDeliveredToIt) {
    writeFile("[Settings]\nnonsense\n");
    // Built without a reporter, so the parse error is found when nobody can be told; it is kept
    // and handed over by setReporter.
    MainIni ini(path());
    ini.setReporter([this](const QString& errClass, const QString& message) {
        reports.push_back({errClass, message});
    });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errClass, QStringLiteral("EParserError"));
}

TEST_F(MainIniTest, NamesAndValuesThatCannotBeOneLineAreRefused) {
    MainIni ini = open();
    const QString consumptions = QStringLiteral("Consumptions");
    // Written as they are, these could come back as something else: Oil=5W30 could be read as key
    // Oil with the value 5W30=1, [Settings] as a section header and ; note as a comment, while the
    // line break in a value would start a second line.
    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("Oil=5W30"), QStringLiteral("1")},
        {QStringLiteral("Oil\nStarts"), QStringLiteral("1")},
        {QStringLiteral("[Settings]"), QStringLiteral("1")},
        {QStringLiteral("; note"), QStringLiteral("1")},
        {QStringLiteral("  "), QStringLiteral("1")},
        {QStringLiteral("Oil"), QStringLiteral("1\n[Settings]")},
        // A NUL character would make the whole file unreadable at the next start.
        {QStringLiteral("Oil"), QStringLiteral("1") + QChar(0)},
        {QStringLiteral("Oil") + QChar(0) + QStringLiteral("x"), QStringLiteral("1")},
    };
    for (const auto& [key, value] : refused)
        ini.writeString(consumptions, key, value);
    ini.writeString(QStringLiteral("Consumptions") + QChar(0), QStringLiteral("Oil"),
                    QStringLiteral("1"));

    // Unlike failed saves, refusals are counted one by one: eight pairs and the section name give
    // nine reports.
    EXPECT_EQ(reports.size(), std::size(refused) + 1);
    for (const Report& r : reports)
        EXPECT_FALSE(r.message.contains(QChar(0))) << r.message.toStdString();
    // A refused pair does not trigger a save, so no file has come into being.
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FALSE(ini.valueExists(consumptions, QStringLiteral("Oil")));

    // Blanks around the key are trimmed before it is stored, and the blank inside it is kept; a
    // minus sign or a comma is no reason for a refusal.
    ini.writeString(consumptions, QStringLiteral(" Oil 5W-30 "), QStringLiteral("12,5"));
    EXPECT_EQ(fileBytes(), "[Consumptions]\nOil 5W-30=12,5\n");
    EXPECT_EQ(open().readString(consumptions, QStringLiteral("Oil 5W-30"), {}),
              QStringLiteral("12,5"));
}

} // namespace
