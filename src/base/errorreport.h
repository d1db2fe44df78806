#pragma once

#include "core/exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Clock;
class Dialogs;
class TextTable;
struct FormatSettings;

// How the error report explains an error: a fixed phrase after the headline
// and the text-table id of the suggested solution.
struct ErrorExplanation {
    QString phrase;
    const char* solutionId;
};

// Constraint failures of the database engine are recognised in the message
// (NOT NULL, then UNIQUE, then FOREIGN KEY). Next come the engine's results
// that are no fault of the program but of the file, its folder or its disk,
// or of another program using the database (busy or locked, read-only, disk
// full, cannot open, not a database, moved or deleted while open): they keep
// the phrase of their class and get a solution that says what to do. Their
// result is `resultCode` (the engine's extended code), or when that is 0 the
// engine's own text for it found in the message. Every other error is
// explained by its class.
ErrorExplanation explainError(const QString& errClass, const QString& errMsg, int resultCode = 0);

// A report made while a write transaction was open, kept to be shown once
// the transaction is rolled back: an error (as ShowError takes it) or a
// refusal (as ShowRefusal takes it).
struct KeptReport {
    bool refusal = false;
    QString errClass, errMsg, calledBy;
    int resultCode = 0;
    QByteArray captionId, textId;
    QStringList args;
};

// Thrown to roll back a transaction in which something was reported; the
// handler's catch-all (guarded) shows the kept report after the rollback.
class EKeptReport : public Exception {
public:
    explicit EKeptReport(KeptReport kept) : Exception(kept.errMsg), kept_(std::move(kept)) {}
    const char* className() const override { return "EKeptReport"; }
    const KeptReport& kept() const { return kept_; }

private:
    KeptReport kept_;
};

// The central error report. Every handler's catch-all ends here: the error is
// appended as one line to error.log in the current folder and shown in the
// error dialog. Never throws.
class ErrorReport {
public:
    ErrorReport(Dialogs& dialogs, const TextTable& texts, const FormatSettings& formats,
                const Clock& clock, QString logPath = QStringLiteral("error.log"));

    // `resultCode`: the engine's result of a database error, when known.
    void ShowError(const QString& errClass, const QString& errMsg, const QString& calledBy,
                   int resultCode = 0) noexcept;

    // Tells the user of an action refused for a reason he can mend (another
    // user's change of the record, a value that must be unique, a record
    // other records still use ...): a plain warning with the text table's
    // caption and text, its %1, %2 ... filled from `args`. Nothing is logged
    // and the values of the last reported error stay. Never throws.
    void ShowRefusal(const char* captionId, const char* textId,
                     const QStringList& args = {}) noexcept;

    // While a hold lives, nothing waits for the user with the database held
    // for writing: ShowError and ShowRefusal keep their first report instead
    // of showing it. Create the hold before the transaction, so that it ends
    // after the rollback; a report still kept when the outermost hold ends
    // is shown then.
    class Hold {
    public:
        explicit Hold(ErrorReport& report);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        // Throws EKeptReport when something was reported since the hold
        // began, before the transaction commits, so that it rolls back.
        void throwIfReported();
        // Runs `body`, which mends the page after its transaction failed,
        // and forgets what the body reported: the failure of the
        // transaction is what the user is told, and the mending fails for
        // the same reason (a disk that can not be read either).
        void quietly(const std::function<void()>& body) noexcept;

    private:
        ErrorReport& report_;
    };
    // Shows a kept report as it would have been shown at once.
    void show(const KeptReport& kept) noexcept;

    // The values of the last reported error.
    const QString& ErrClass() const { return errClass_; }
    const QString& ErrMsg() const { return errMsg_; }
    const QString& CalledBy() const { return calledBy_; }

    // The line ShowError appends (without the line end).
    QString logLine(const QString& errClass, const QString& errMsg, const QString& calledBy) const;
    // The text of the error dialog.
    QString dialogText(const QString& errClass, const QString& errMsg, const QString& calledBy,
                       int resultCode = 0) const;

private:
    void appendToLog(const QString& line) const;

    Dialogs& dialogs_;
    const TextTable& texts_;
    const FormatSettings& formats_;
    const Clock& clock_;
    QString logPath_;
    QString errClass_, errMsg_, calledBy_;
    int holds_ = 0;
    std::optional<KeptReport> kept_;
};
