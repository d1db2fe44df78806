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
// (NOT NULL, then UNIQUE, then FOREIGN KEY); every other error by its class.
ErrorExplanation explainError(const QString& errClass, const QString& errMsg);

// The central error report. Every handler's catch-all ends here: the error is
// appended as one line to error.log in the current folder and shown in the
// error dialog. Never throws.
class ErrorReport {
public:
    ErrorReport(Dialogs& dialogs, const TextTable& texts, const FormatSettings& formats,
                const Clock& clock, QString logPath = QStringLiteral("error.log"));

    void ShowError(const QString& errClass, const QString& errMsg,
                   const QString& calledBy) noexcept;

    // The values of the last reported error.
    const QString& ErrClass() const { return errClass_; }
    const QString& ErrMsg() const { return errMsg_; }
    const QString& CalledBy() const { return calledBy_; }

    // The line ShowError appends (without the line end).
    QString logLine(const QString& errClass, const QString& errMsg, const QString& calledBy) const;
    // The text of the error dialog.
    QString dialogText(const QString& errClass, const QString& errMsg,
                       const QString& calledBy) const;

private:
    void appendToLog(const QString& line) const;

    Dialogs& dialogs_;
    const TextTable& texts_;
    const FormatSettings& formats_;
    const Clock& clock_;
    QString logPath_;
    QString errClass_, errMsg_, calledBy_;
};
