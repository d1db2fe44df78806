/*
 * Checks how an exception becomes a phrase, a hint for the user and a line in error.log. The first
 * tests call explainError directly with tables of class names, messages and engine results. The
 * fixture tests then go through ShowError, which logs the error and shows the dialog, or through
 * guarded, which runs a handler's body and passes on what it throws. Expected dialogs are queued
 * before the call that raises them, and the log is read back from a temporary folder that the
 * fixture makes the current one.
 */
#include "base/errorreport.h"

#include "base/guarded.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/refusal.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QRegularExpression>

#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <new>

TEST(ExplainError, ConstraintTextFirstThenExactClassName) {
    // The message is examined before the class: a plain "Exception" whose text holds "UNIQUE
    // constraint failed" gives " (UNIQUE)! " and not " (Base class)! ". Constraint rows have their
    // own solutions, errmsg_7 to errmsg_9, while the rows decided by class share errmsg_6.
    const struct {
        const char* errClass;
        const char* errMsg;
        const char* phrase;
        const char* solution;
    } cases[] = {
        {"EDatabaseError", "NOT NULL constraint failed: FUEL.DATE", " (NOT NULL)! ", "errmsg_7"},
        {"Exception", "x UNIQUE constraint failed: VEHICLE.IDNAME", " (UNIQUE)! ", "errmsg_8"},
        {"ESQLDatabaseError", "FOREIGN KEY constraint failed", " (FOREIGN KEY)! ", "errmsg_9"},
        // The earlier row wins when a message names two constraints.
        {"EDatabaseError", "FOREIGN KEY constraint failed; UNIQUE constraint failed", " (UNIQUE)! ",
         "errmsg_8"},
        {"EAbort", "", " (Abort without dialog)!", "errmsg_6"},
        {"EConvertError", "\"x\" is an invalid float", " (Object convert error)! ", "errmsg_6"},
        {"EDatabaseError", "no such table: X", " (Database error)! ", "errmsg_6"},
        {"ESQLDatabaseError", "near \"SELEC\": syntax error", " (SQL problem)! ", "errmsg_6"},
        {"EZeroDivide", "Division by zero", " (Floating Divide by zero)! ", "errmsg_6"},
        {"EInOutError", "disk full", " (IO error)! ", "errmsg_6"},
        {"EPropertyError", "", " (Class property error#)! ", "errmsg_6"},
        {"EControlC", "", " (User abort occured)! ", "errmsg_6"},
        // Class names are compared exactly.
        {"edatabaseerror", "", " (Base class)! ", "errmsg_6"},
        {"EFCreateError", "", " (Base class)! ", "errmsg_6"},
        {"Exception", "", " (Base class)! ", "errmsg_6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.errClass) + " / " + c.errMsg);
        const ErrorExplanation e =
            explainError(QString::fromUtf8(c.errClass), QString::fromUtf8(c.errMsg));
        EXPECT_EQ(e.phrase, QString::fromUtf8(c.phrase));
        // The solution id is a C string, so EXPECT_STREQ compares the characters; EXPECT_EQ would
        // compare the pointers.
        EXPECT_STREQ(e.solutionId, c.solution);
    }
    // Only the shape of this phrase is fixed: a leading space, one pair of brackets around
    // letters, spaces or hyphens, then "! " at the end.
    const QString stack = explainError(QStringLiteral("EStackOverflow"), {}).phrase;
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^ \\([A-Za-z -]+\\)! $")).match(stack).hasMatch())
        << stack.toStdString();
}

// Conditions of the file, its folder, its disk or another program are no
// fault of the program: the solution says what to do. They are known by the
// engine's result, or by the engine's own text when no result came along;
// constraint failures still come first, and the phrase stays the class's.
TEST(ExplainError, DatabaseConditionsTheUserCanMendGetTheirOwnSolution) {
    // A result of 0 means that none came along, so the message decides. Extended results such as
    // SQLITE_CANTOPEN_ISDIR carry the primary code in their low byte and lead to the same solution
    // as that code. SQLITE_READONLY_DBMOVED is the exception: it gives db_6 where plain
    // SQLITE_READONLY gives db_3, so it must be told apart before the result is reduced to its low
    // byte. The words for files count only under EInOutError: "Permission denied" under
    // EConvertError stays at errmsg_6.
    const struct {
        const char* errClass;
        const char* errMsg;
        int result;
        const char* phrase;
        const char* solution;
    } cases[] = {
        {"ESQLDatabaseError", "database is locked", SQLITE_BUSY, " (SQL problem)! ", "db_2"},
        {"ESQLDatabaseError", "database is locked", 0, " (SQL problem)! ", "db_2"},
        {"ESQLDatabaseError", "Upgrade step 3 at \"X\": database is locked", 0, " (SQL problem)! ",
         "db_2"},
        {"ESQLDatabaseError", "database table is locked: FUEL", SQLITE_LOCKED_SHAREDCACHE,
         " (SQL problem)! ", "db_2"},
        {"ESQLDatabaseError", "attempt to write a readonly database", SQLITE_READONLY,
         " (SQL problem)! ", "db_3"},
        {"EDatabaseError", "attempt to write a readonly database", 0, " (Database error)! ",
         "db_3"},
        {"ESQLDatabaseError", "database or disk is full", SQLITE_FULL, " (SQL problem)! ", "db_4"},
        // The result decides when there is one.
        {"ESQLDatabaseError", "disk I/O error", SQLITE_FULL, " (SQL problem)! ", "db_4"},
        {"ESQLDatabaseError", "unable to open database file", 0, " (SQL problem)! ", "db_5"},
        {"ESQLDatabaseError", "unable to open database file", SQLITE_CANTOPEN_ISDIR,
         " (SQL problem)! ", "db_5"},
        {"ESQLDatabaseError", "The file x is empty (0 bytes)", SQLITE_NOTADB, " (SQL problem)! ",
         "db_7"},
        {"ESQLDatabaseError", "file is not a database", 0, " (SQL problem)! ", "db_7"},
        // The moved file is told from other read-only conditions by its
        // extended result only.
        {"ESQLDatabaseError", "The database file x was moved or deleted", SQLITE_READONLY_DBMOVED,
         " (SQL problem)! ", "db_6"},
        {"ESQLDatabaseError", "NOT NULL constraint failed: FUEL.DATE", SQLITE_CONSTRAINT_NOTNULL,
         " (NOT NULL)! ", "errmsg_7"},
        {"ESQLDatabaseError", "near \"SELEC\": syntax error", SQLITE_ERROR, " (SQL problem)! ",
         "errmsg_6"},
        // Files are known by the system's own words.
        {"EInOutError", "Cannot write Rodavo.ini: Permission denied", 0, " (IO error)! ", "file_1"},
        {"EInOutError", "copy.xls: Read-only file system", 0, " (IO error)! ", "file_1"},
        {"EInOutError", "Rodavo.ini: No space left on device", 0, " (IO error)! ", "file_2"},
        {"EInOutError", "copy.png: File too large", 0, " (IO error)! ", "file_2"},
        {"EConvertError", "Permission denied", 0, " (Object convert error)! ", "errmsg_6"},
        {"EInOutError", "disk full", 0, " (IO error)! ", "errmsg_6"},
    };
    const TextTable texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.errMsg) + " / " + std::to_string(c.result));
        const ErrorExplanation e =
            explainError(QString::fromUtf8(c.errClass), QString::fromUtf8(c.errMsg), c.result);
        EXPECT_EQ(e.phrase, QString::fromUtf8(c.phrase));
        EXPECT_STREQ(e.solutionId, c.solution);
        // An id that the table lacks would leave the dialog without its advice, so each solution
        // must also exist as a text.
        EXPECT_TRUE(texts.contains(e.solutionId));
    }
}

// Wires an ErrorReport to scripted dialogs, a settable clock and a temporary folder, so that both
// the dialog and the log line can be predicted to the character.
class ErrorReportTest : public ::testing::Test {
protected:
    ErrorReportTest() {
        // The log is written to the current folder, so this has to happen before the first report;
        // otherwise error.log would land wherever the tests were started.
        folder.enter();
        formats.ShortDateFormat = QStringLiteral("DD/MM/YYYY");
        formats.LongTimeFormat = QStringLiteral("hh:mm:ss");
    }

    // Builds the whole expected dialog text. The phrase brings its own leading space, the labels
    // have no space after the colon, and the solution id is looked up in a fresh table with the
    // built-in texts.
    static QString dialogText(const char* phrase, const char* calledBy, const char* errClass,
                              const char* errMsg, const char* solution) {
        const TextTable t;
        return QStringLiteral("OOoopppsss! An error raised") + QString::fromUtf8(phrase) +
               QStringLiteral("\nCalled by:") + QString::fromUtf8(calledBy) +
               QStringLiteral("\nError class:") + QString::fromUtf8(errClass) +
               QStringLiteral("\nError message:") + QString::fromUtf8(errMsg) +
               QStringLiteral("\n") + t.text(solution);
    }

    TempFolder folder;
    TextTable texts;
    ScriptedDialogs dialogs;
    FormatSettings formats;
    FixedClock clock;
    // Stays the last member: it is built from the four objects declared above it and so must be
    // constructed after them and destroyed before them. Tests may still change the clock
    // afterwards, and the next report uses the new time.
    ErrorReport report{dialogs, texts, formats, clock};
};

TEST_F(ErrorReportTest, FirstReportCreatesTheLogInTheCurrentFolderAndShowsTheDialog) {
    dialogs.expectMessage(QStringLiteral("ERROR"),
                          dialogText(" (NOT NULL)! ", "btnSaveFuelClick", "EDatabaseError",
                                     "NOT NULL constraint failed: FUEL.DATE", "errmsg_7"));
    report.ShowError(QStringLiteral("EDatabaseError"),
                     QStringLiteral("NOT NULL constraint failed: FUEL.DATE"),
                     QStringLiteral("btnSaveFuelClick"));

    // The log line holds time, handler, class and message, separated by " / " and ended by CR LF.
    // The phrase and the solution appear in the dialog only. Comparing bytes pins the line ending
    // as well.
    EXPECT_EQ(folder.read(QStringLiteral("error.log")),
              QByteArray("05/03/2026 07:08:09 / btnSaveFuelClick / EDatabaseError / NOT NULL "
                         "constraint failed: FUEL.DATE\r\n"));
    EXPECT_EQ(dialogs.shown().at(0).kind, Dialogs::Kind::Error);
    EXPECT_EQ(report.CalledBy(), QStringLiteral("btnSaveFuelClick"));
    EXPECT_EQ(report.ErrClass(), QStringLiteral("EDatabaseError"));
}

TEST_F(ErrorReportTest, LaterReportsAppendOneLineEachAndKeepLineBreaksOutOfTheLog) {
    // A log with earlier content shows that a report appends and does not start the file anew.
    folder.write(QStringLiteral("error.log"), "earlier line\r\n");
    // Only the title matters for the first report; the full wording is pinned for the second one,
    // whose message contains a line break.
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    dialogs.expectMessage(QStringLiteral("ERROR"),
                          dialogText(" (Abort without dialog)!", "RefreshAll", "EAbort",
                                     "first\r\nsecond", "errmsg_6"));
    report.ShowError(QStringLiteral("EInOutError"), QStringLiteral("disk full"),
                     QStringLiteral("FormCreate"));
    clock.set(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    // The CR LF pair becomes a single space in the log, "first second", so that one report stays
    // one line. The dialog keeps the break as it was.
    report.ShowError(QStringLiteral("EAbort"), QStringLiteral("first\r\nsecond"),
                     QStringLiteral("RefreshAll"));

    // At exactly midnight the time is left out.
    EXPECT_EQ(folder.read(QStringLiteral("error.log")),
              QByteArray("earlier line\r\n"
                         "05/03/2026 07:08:09 / FormCreate / EInOutError / disk full\r\n"
                         "31/12/2026 / RefreshAll / EAbort / first second\r\n"));
}

TEST_F(ErrorReportTest, TheLogIsCreatedOwnerOnly) {
    // With this mask an ordinary file would be created as 0644, so the 0600 expected below can
    // only come from the report itself. The mask belongs to the whole process and is put back
    // before the first assertion that could leave the test.
    const mode_t previous = ::umask(022);
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    report.ShowError(QStringLiteral("EAbort"), QStringLiteral("x"), QStringLiteral("FormShow"));
    ::umask(previous);
    // The keyword struct is needed because stat is also the name of the function called next.
    struct stat info {};
    ASSERT_EQ(
        ::stat(QFile::encodeName(folder.file(QStringLiteral("error.log"))).constData(), &info), 0);
    // st_mode also holds the file type; the mask keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A save refused because the database file was moved reaches the dialog
// through the handler's catch-all with the engine's result: the solution is
// what to do, not a report to the developer.
TEST_F(ErrorReportTest, GuardedPassesTheEngineResultToTheDialog) {
    dialogs.expectMessage(QStringLiteral("ERROR"),
                          dialogText(" (SQL problem)! ", "btnSaveFuelClick", "ESQLDatabaseError",
                                     "The database file x was moved or deleted", "db_6"));
    // The engine result travels inside the exception. guarded has to hand it on together with
    // class and message, and returns false because the body did not finish.
    EXPECT_FALSE(guarded(report, "btnSaveFuelClick", [] {
        throw ESQLDatabaseError(QStringLiteral("The database file x was moved or deleted"),
                                SQLITE_READONLY_DBMOVED);
    }));
}

// Another user's change of the record is no fault: the user is told in plain
// words what happened and what to do, nothing is logged, and the last
// reported error stays as it was.
TEST_F(ErrorReportTest, GuardedTellsARecordChangedByAnotherUserAsAPlainMessage) {
    // An ordinary error comes first, so that there is a log and a last reported error that the
    // second call could wrongly change.
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    report.ShowError(QStringLiteral("EConvertError"), QStringLiteral("bad"),
                     QStringLiteral("CalcOdo"));
    // Reads the file afresh on each call, so the two readings can be compared.
    const auto log = [this] {
        QFile file(folder.file(QStringLiteral("error.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray logged = log();
    // This message has its own title and is shown as a warning, so guarded must treat
    // ERecordChanged apart from the exceptions it passes to ShowError.
    dialogs.expectMessage(QStringLiteral("Data Management"), texts.text("db_12"));
    EXPECT_FALSE(guarded(report, "btnSavePartnerClick",
                         [] { throw ERecordChanged(QStringLiteral("PARTNER")); }));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, Dialogs::Kind::Warning);
    EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("another user")));
    EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("Refresh")));
    EXPECT_EQ(log(), logged);
    // Still the handler of the first error: btnSavePartnerClick must not appear here.
    EXPECT_EQ(report.CalledBy(), QStringLiteral("CalcOdo"));
}

TEST_F(ErrorReportTest, UnwritableLogStillShowsTheErrorThenTheLogFailure) {
    // A folder with the log's name makes opening it for writing fail whatever rights the user has,
    // which taking away permissions would not do for root.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("error.log")));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    // The order matters: the original error comes first, and the failure to log it follows in a
    // second dialog titled "Error" instead of "ERROR".
    dialogs.expectMessage(QStringLiteral("Error"), {});
    report.ShowError(QStringLiteral("EConvertError"), QStringLiteral("bad"),
                     QStringLiteral("btnSaveFuelClick"));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("Called by:btnSaveFuelClick")));
    // The second text is wrapped: a fixed prefix in front and the class of the logging failure in
    // brackets at the end, with the reason between them.
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(QStringLiteral("Error handling: ")));
    EXPECT_TRUE(dialogs.shown()[1].text.endsWith(QStringLiteral(" (EInOutError)")));
}

TEST_F(ErrorReportTest, GuardedReportsWhateverTheBodyThrowsUnderTheHandlerName) {
    // Own exceptions keep their class name and text. std::bad_alloc derives from std::exception,
    // so it must be recognised before the general case to become EOutOfMemory; a
    // std::runtime_error is reported as "Exception" with its what() text. A thrown int has no text
    // at all and gets "Unknown error".
    const struct {
        const char* name;
        std::function<void()> body;
        const char* errClass;
        const char* errMsg;
    } cases[] = {
        {"btnSaveFuelClick",
         [] { throw EConvertError(QStringLiteral("\"x\" is an invalid float")); }, "EConvertError",
         "\"x\" is an invalid float"},
        {"CalcOdo", [] { throw EZeroDivide(QStringLiteral("Division by zero")); }, "EZeroDivide",
         "Division by zero"},
        {"RefreshAll", [] { throw std::runtime_error("plain"); }, "Exception", "plain"},
        {"LoadFuelLists", [] { throw std::bad_alloc(); }, "EOutOfMemory", "Out of memory"},
        {"DBGrid2CellClick", [] { throw 42; }, "Exception", "Unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.expectMessage(QStringLiteral("ERROR"), {});
        EXPECT_FALSE(guarded(report, c.name, c.body));
        // The report keeps only the latest error, so these values have to be read before the next
        // round overwrites them.
        EXPECT_EQ(report.CalledBy(), QString::fromUtf8(c.name));
        EXPECT_EQ(report.ErrClass(), QString::fromUtf8(c.errClass));
        EXPECT_EQ(report.ErrMsg(), QString::fromUtf8(c.errMsg));
    }
    // A body that returns normally yields true and raises no dialog, so the number shown stays at
    // the five from the table.
    bool ran = false;
    EXPECT_TRUE(guarded(report, "btnNewFuelClick", [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(dialogs.shown().size(), std::size(cases));
}
