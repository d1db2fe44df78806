#pragma once

#include "support/scripteddialogs.h"

// Dialogs that pass every dialog on to the test's script; a test overrides
// the one it looks at (to record what an input box offers, or to look at
// the database the moment a message is shown).
class DelegatingDialogs : public Dialogs {
public:
    explicit DelegatingDialogs(ScriptedDialogs& script) : script_(script) {}

    Button message(const QString& caption, const QString& text, Kind kind,
                   Buttons buttons) override {
        return script_.message(caption, text, kind, buttons);
    }
    void showText(const QString& text) override { script_.showText(text); }
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& value) override {
        return script_.input(caption, prompt, value);
    }
    std::optional<QString> password(const QString& caption, const QString& prompt) override {
        return script_.password(caption, prompt);
    }
    std::optional<QString> openFile(const FileChoice& choice) override {
        return script_.openFile(choice);
    }
    std::optional<QString> saveFile(const FileChoice& choice) override {
        return script_.saveFile(choice);
    }
    std::optional<QString> folder(const QString& caption, const QString& initialDir) override {
        return script_.folder(caption, initialDir);
    }
    std::optional<Font> font(const Font& initial) override { return script_.font(initial); }
    int modal(QObject& window) override { return script_.modal(window); }

protected:
    ScriptedDialogs& script_;
};
