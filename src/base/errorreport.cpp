/*
 * Turns an error into a log line and a dialog, and a refusal into a plain warning. The explanation
 * is chosen from the message, the engine's result code and the class name. ShowError and
 * ShowRefusal first look at holds_: while it is above zero, the first report goes into kept_ and
 * nothing is logged or shown. The end of the outermost Hold hands the kept report to show(), which
 * calls the same two methods again, now with holds_ at zero.
 */
#include "base/errorreport.h"

#include "base/dialogs.h"
#include "base/texttable.h"
#include "core/clock.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"

#include <QFile>

#include <sqlite3.h>

#include <array>
#include <optional>

namespace {

struct ClassPhrase {
    const char* className;
    const char* phrase;
};

// Explanations by error class; the first three rows of the table, the
// constraint failures, are matched on the message in explainError.
constexpr std::array kClassPhrases{
    ClassPhrase{"EAbort", " (Abort without dialog)!"},
    ClassPhrase{"EAbstractError", " (Abstract method error)! "},
    ClassPhrase{"AssertionFailed", " (Assert call failed)! "},
    ClassPhrase{"EBitsError", " (Boolean array error)! "},
    ClassPhrase{"ECommonCalendarError", " (Calendar calc error)! "},
    ClassPhrase{"EDateTimeError", " (DateTime calc error)! "},
    ClassPhrase{"EMonthCalError", " (Month calc error)! "},
    ClassPhrase{"EConversionError", " (Raised by Convert)! "},
    ClassPhrase{"EConvertError", " (Object convert error)! "},
    ClassPhrase{"EDatabaseError", " (Database error)! "},
    ClassPhrase{"EExternal", " (Hardware/Windows error)! "},
    ClassPhrase{"EAccessViolation", " (Access violation)! "},
    ClassPhrase{"EControlC", " (User abort occured)! "},
    ClassPhrase{"EExternalException", " (Other Internal error)! "},
    ClassPhrase{"EIntError", " (Integer calc error)! "},
    ClassPhrase{"EDivByZero", " (Integer Divide by zero)! "},
    ClassPhrase{"EIntOverflow", " (Integer overflow)! "},
    ClassPhrase{"ERangeError", " (Out of value range)! "},
    ClassPhrase{"EMathError", " (Floating point error)! "},
    ClassPhrase{"EInvalidArgument", " (Bad argument value)! "},
    ClassPhrase{"EInvalidOp", " (Inappropriate operation)! "},
    ClassPhrase{"EOverflow", " (Value too large)! "},
    ClassPhrase{"EUnderflow", " (Value too small)! "},
    ClassPhrase{"EZeroDivide", " (Floating Divide by zero)! "},
    ClassPhrase{"EStackOverflow", " (Severe run-time system problem)! "},
    ClassPhrase{"EHeapException", " (Dynamic memory problem)! "},
    ClassPhrase{"EInvalidPointer", " (Bad memory pointer)! "},
    ClassPhrase{"EOutOfMemory", " (Cannot allocate memory)! "},
    ClassPhrase{"EInOutError", " (IO error)! "},
    ClassPhrase{"EInvalidCast", " (Object casting error)! "},
    ClassPhrase{"EInvalidOperation", " (Bad component op)! "},
    ClassPhrase{"EMenuError", " (Menu item error)! "},
    ClassPhrase{"EOSError", " (Operating system error)! "},
    ClassPhrase{"EParserError", " (Parsing error)! "},
    ClassPhrase{"EPrinter", " (Printer error)! "},
    ClassPhrase{"EPropertyError", " (Class property error#)! "},
    ClassPhrase{"EPropReadOnly", " (Invalid property access)! "},
    ClassPhrase{"EPropWriteOnly", " (Invalid property access)! "},
    ClassPhrase{"EThread", " (Thread error)! "},
    ClassPhrase{"EVariantError", " (Variant problem)! "},
    ClassPhrase{"ESQLDatabaseError", " (SQL problem)! "},
};

// Solutions for the engine's results that the user, not the developer, can
// mend. The moved file is an extended result and is tested first.
struct ResultSolution {
    // Either a primary SQLite code, which fits in the low byte, or an extended one, which is
    // greater than 0xff.
    int result;
    const char* solutionId;
};

constexpr std::array kResultSolutions{
    ResultSolution{SQLITE_READONLY_DBMOVED, "db_6"},
    ResultSolution{SQLITE_BUSY, "db_2"},
    ResultSolution{SQLITE_LOCKED, "db_2"},
    ResultSolution{SQLITE_READONLY, "db_3"},
    ResultSolution{SQLITE_FULL, "db_4"},
    ResultSolution{SQLITE_CANTOPEN, "db_5"},
    ResultSolution{SQLITE_NOTADB, "db_7"},
};

// Returns the solution id of the first matching row, or nullptr so that the caller can try the
// next source.
const char* resultSolution(int resultCode, const QString& errMsg) {
    for (const ResultSolution& row : kResultSolutions) {
        // An extended row needs the exact code, while a primary row matches the low byte. Code 517
        // (SQLITE_BUSY_SNAPSHOT) has low byte 5 and so matches SQLITE_BUSY.
        // SQLITE_READONLY_DBMOVED is 1032 with low byte 8, the value of SQLITE_READONLY, so that
        // row must stay above the read-only one. Without a code the message text decides, and
        // extended rows are skipped: SQLite gives them the text of their primary code, so the
        // moved-file row would claim every read-only message.
        const bool extended = row.result > 0xff;
        if (resultCode != 0
                ? (extended ? resultCode == row.result : (resultCode & 0xff) == row.result)
                : !extended && errMsg.contains(QString::fromUtf8(sqlite3_errstr(row.result))))
            return row.solutionId;
    }
    return nullptr;
}

// Files the program writes (settings, exports, copies): a folder the user
// may not write and a full disk are known by the system's own words.
const char* fileSolution(const QString& errClass, const QString& errMsg) {
    // Only this class is searched for system wording; the same words in an error of another class
    // get no file solution.
    if (errClass != QLatin1String("EInOutError"))
        return nullptr;
    for (const char* words : {"Permission denied", "Read-only file system"}) {
        if (errMsg.contains(QLatin1String(words), Qt::CaseInsensitive))
            return "file_1";
    }
    for (const char* words : {"No space left on device", "File too large", "Disk quota exceeded"}) {
        if (errMsg.contains(QLatin1String(words), Qt::CaseInsensitive))
            return "file_2";
    }
    return nullptr;
}

QString oneLine(QString s) {
    // The pair goes first, so that "a\r\nb" becomes "a b" with one space and not two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

ErrorExplanation explainError(const QString& errClass, const QString& errMsg, int resultCode) {
    // The constraint texts decide before the class or the result code is looked at, and they bring
    // both their own phrase and their own solution.
    if (errMsg.contains(QLatin1String("NOT NULL constraint failed")))
        return {QStringLiteral(" (NOT NULL)! "), "errmsg_7"};
    if (errMsg.contains(QLatin1String("UNIQUE constraint failed")))
        return {QStringLiteral(" (UNIQUE)! "), "errmsg_8"};
    if (errMsg.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return {QStringLiteral(" (FOREIGN KEY)! "), "errmsg_9"};
    const char* solution = resultSolution(resultCode, errMsg);
    // The file wording is tried only when the engine's results gave nothing, and errmsg_6 stands
    // in when both fail.
    if (!solution)
        solution = fileSolution(errClass, errMsg);
    if (!solution)
        solution = "errmsg_6";
    // Phrase and solution are chosen independently: ESQLDatabaseError with code 5 gives " (SQL
    // problem)! " together with db_2. The class name is compared exactly, so a derived class
    // without a row of its own gets the "Base class" phrase.
    for (const ClassPhrase& row : kClassPhrases) {
        if (errClass == QLatin1String(row.className))
            return {QString::fromLatin1(row.phrase), solution};
    }
    return {QStringLiteral(" (Base class)! "), solution};
}

// Dialogs, texts, formats and clock are kept as references and must outlive the report.
ErrorReport::ErrorReport(Dialogs& dialogs, const TextTable& texts, const FormatSettings& formats,
                         const Clock& clock, QString logPath)
    : dialogs_(dialogs), texts_(texts), formats_(formats), clock_(clock),
      logPath_(std::move(logPath)) {}

// Each part is flattened to one line, so that an error takes exactly one line in the log.
QString ErrorReport::logLine(const QString& errClass, const QString& errMsg,
                             const QString& calledBy) const {
    const QString sep = QStringLiteral(" / ");
    return DateTimeToStr(clock_.now(), formats_) + sep + oneLine(calledBy) + sep +
           oneLine(errClass) + sep + oneLine(errMsg);
}

// Unlike logLine, this keeps line breaks inside the message.
QString ErrorReport::dialogText(const QString& errClass, const QString& errMsg,
                                const QString& calledBy, int resultCode) const {
    const ErrorExplanation why = explainError(errClass, errMsg, resultCode);
    const QChar nl = QLatin1Char('\n');
    return texts_.text("errmsg_2") + why.phrase + nl + texts_.text("errmsg_3") + calledBy + nl +
           texts_.text("errmsg_4") + errClass + nl + texts_.text("errmsg_5") + errMsg + nl +
           texts_.text(why.solutionId);
}

void ErrorReport::appendToLog(const QString& line) const {
    // A relative path such as the default is resolved against the current folder at each open, so
    // a changed folder means another log.
    QFile log(logPath_);
    // Created owner-only, as the settings file: messages can name users,
    // paths and values.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EInOutError(log.fileName() + QStringLiteral(": ") + log.errorString());
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // The flush makes a failed write, such as on a full disk, show up here; left to the destructor
    // of QFile it would go unnoticed.
    if (log.write(bytes) != bytes.size() || !log.flush())
        throw EInOutError(log.fileName() + QStringLiteral(": ") + log.errorString());
}

namespace {

// The text with %1 ... %9 replaced by the arguments in one pass, so that an
// argument holding "%1" (typed by the user) stays as it is.
QString withArgs(const QString& text, const QStringList& args) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const int n = text.at(i + 1).digitValue();
            // Only one digit is read, so "%12" is argument 1 followed by "2". A placeholder
            // without an argument stays as written. With the arguments "%2" and "b", "%1 in %2"
            // becomes "%2 in b", because inserted text is not scanned again.
            if (n >= 1 && n <= args.size()) {
                out += args.at(n - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

ErrorReport::Hold::Hold(ErrorReport& report) : report_(report) {
    // A count and not a flag, because holds can nest; an inner one that ends must not release the
    // report.
    ++report_.holds_;
}

ErrorReport::Hold::~Hold() {
    // holds_ is already zero when show() runs, so the report reaches the user instead of being
    // kept again. kept_ is emptied before that, which leaves room for a report kept by a new hold
    // while the dialog is open.
    if (--report_.holds_ == 0 && report_.kept_) {
        const KeptReport kept = std::move(*report_.kept_);
        report_.kept_.reset();
        report_.show(kept);
    }
}

void ErrorReport::Hold::quietly(const std::function<void()>& body) noexcept {
    const bool keptBefore = report_.kept_.has_value();
    try {
        body();
    } catch (...) {
    }
    // A report kept before the body ran is left alone, since later reports do not replace it.
    // Otherwise whatever the body left in kept_ is dropped, unlogged.
    if (!keptBefore)
        report_.kept_.reset();
}

void ErrorReport::Hold::throwIfReported() {
    if (!report_.kept_)
        return;
    // Moved out and cleared before the throw; the destructor would otherwise show the same report
    // a second time.
    KeptReport kept = std::move(*report_.kept_);
    report_.kept_.reset();
    throw EKeptReport(std::move(kept));
}

// Goes through the same hold check as a new report, so under a hold that still lives the report is
// kept again and not shown.
void ErrorReport::show(const KeptReport& kept) noexcept {
    if (kept.refusal)
        ShowRefusal(kept.captionId.constData(), kept.textId.constData(), kept.args);
    else
        ShowError(kept.errClass, kept.errMsg, kept.calledBy, kept.resultCode);
}

void ErrorReport::ShowRefusal(const char* captionId, const char* textId,
                              const QStringList& args) noexcept {
    try {
        if (holds_ > 0) {
            if (!kept_)
                kept_ = KeptReport{true, {}, {}, {}, 0, captionId, textId, args};
            return;
        }
        dialogs_.message(texts_.text(captionId), withArgs(texts_.text(textId), args),
                         Dialogs::Kind::Warning, Dialogs::Ok);
    } catch (...) {
        // Telling the refusal must never throw into a handler.
    }
}

void ErrorReport::ShowError(const QString& errClass, const QString& errMsg, const QString& calledBy,
                            int resultCode) noexcept {
    try {
        // A held error is not logged yet and does not change the last-error values. Its log line
        // therefore carries the time at which it is shown, and one that quietly() forgets leaves
        // no trace.
        if (holds_ > 0) {
            if (!kept_)
                kept_ = KeptReport{false, errClass, errMsg, calledBy, resultCode, {}, {}, {}};
            return;
        }
        // Stored before logging and showing, so the values are there while the dialog is open and
        // even when both steps fail.
        errClass_ = errClass;
        errMsg_ = errMsg;
        calledBy_ = calledBy;
        std::optional<CaughtError> logFailure;
        try {
            appendToLog(logLine(errClass, errMsg, calledBy));
        } catch (...) {
            logFailure = currentError();
        }
        // The error being reported is shown even when the log could not be
        // written; the log failure follows in a dialog of its own.
        dialogs_.message(texts_.text("errmsg_1"),
                         dialogText(errClass, errMsg, calledBy, resultCode), Dialogs::Kind::Error,
                         Dialogs::Ok);
        if (logFailure) {
            dialogs_.message(texts_.text("msg_1"),
                             QStringLiteral("Error handling: ") + logFailure->message +
                                 QStringLiteral(" (") + logFailure->className + QStringLiteral(")"),
                             Dialogs::Kind::Error, Dialogs::Ok);
        }
    } catch (...) {
        // The report itself must never throw into a handler.
    }
}
