#pragma once

#include <QString>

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
    // user's change of the record ...): a plain warning with the text table's
    // caption and text. Nothing is logged and the values of the last reported
    // error stay. Never throws.
    void ShowRefusal(const char* captionId, const char* textId) noexcept;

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
};
