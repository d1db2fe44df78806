/*
 * Gives each dialog a fixed answer at once, with no user interface. Each method first appends a
 * line to `shown_`, then returns: a button chosen from those offered, the constructor's
 * `inputAnswer_` for input boxes and passwords alike, `std::nullopt` for file and folder choices,
 * or the font it was given.
 */
#include "support/answeringdialogs.h"

#include <QObject>

Dialogs::Button AnsweringDialogs::message(const QString& caption, const QString& text, Kind,
                                          Buttons buttons) {
    // The two-argument `arg` fills both places in one pass, so a "%2" inside the caption stays as
    // it is.
    shown_ << QStringLiteral("message %1: %2").arg(caption, text);
    // The order is the preference: Yes|Cancel gives Yes, No|Cancel gives No.
    for (const Button b : {Yes, Ok, No, Cancel}) {
        if (buttons & b)
            return b;
    }
    return Ok;
}

void AnsweringDialogs::showText(const QString& text) {
    shown_ << QStringLiteral("text: %1").arg(text);
}

std::optional<QString> AnsweringDialogs::input(const QString& caption, const QString& prompt,
                                               const QString&) {
    shown_ << QStringLiteral("input %1: %2").arg(caption, prompt);
    return inputAnswer_;
}

std::optional<QString> AnsweringDialogs::password(const QString& caption, const QString& prompt) {
    shown_ << QStringLiteral("password %1: %2").arg(caption, prompt);
    return inputAnswer_;
}

std::optional<QString> AnsweringDialogs::openFile(const FileChoice& choice) {
    shown_ << QStringLiteral("open file %1").arg(choice.caption);
    return std::nullopt;
}

std::optional<QString> AnsweringDialogs::saveFile(const FileChoice& choice) {
    shown_ << QStringLiteral("save file %1").arg(choice.caption);
    return std::nullopt;
}

std::optional<QString> AnsweringDialogs::folder(const QString& caption, const QString&) {
    shown_ << QStringLiteral("folder %1").arg(caption);
    return std::nullopt;
}

std::optional<Dialogs::Font> AnsweringDialogs::font(const Font& initial) {
    shown_ << QStringLiteral("font");
    return initial;
}

int AnsweringDialogs::modal(QObject& window) {
    shown_ << QStringLiteral("window %1").arg(window.objectName());
    // The window is not run, only its name is read; 1 equals QDialog::Accepted.
    return 1;
}
