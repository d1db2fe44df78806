#pragma once

#include "base/dialogs.h"

#include <QStringList>

#include <utility>

// Dialogs for tests that press buttons without knowing which dialogs follow:
// every question is answered Yes (else OK, else its first button), every
// input box gets a short text, every file or folder dialog is cancelled, the
// font dialog keeps the font and a program window is accepted untouched.
// What was shown is recorded, one line per dialog.
class AnsweringDialogs final : public Dialogs {
public:
    explicit AnsweringDialogs(QString inputAnswer = QStringLiteral("1"))
        : inputAnswer_(std::move(inputAnswer)) {}

    // "message <caption>: <text>", "input <caption>: <prompt>", "open file <caption>" ...
    const QStringList& shown() const { return shown_; }
    void clearShown() { shown_.clear(); }

    Button message(const QString& caption, const QString& text, Kind kind,
                   Buttons buttons) override;
    void showText(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& value) override;
    std::optional<QString> password(const QString& caption, const QString& prompt) override;
    std::optional<QString> openFile(const FileChoice& choice) override;
    std::optional<QString> saveFile(const FileChoice& choice) override;
    std::optional<QString> folder(const QString& caption, const QString& initialDir) override;
    std::optional<Font> font(const Font& initial) override;
    int modal(QObject& window) override;

private:
    QString inputAnswer_;
    QStringList shown_;
};
