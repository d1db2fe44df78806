#pragma once

#include "base/dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// "Missing data!" as a record page's Save says it: naming the required
// fields still empty, each as the user reads it.
inline QString missingData(std::initializer_list<const char*> fields) {
    QStringList quoted;
    for (const char* field : fields)
        quoted << QStringLiteral("\"%1\"").arg(QString::fromUtf8(field));
    return QStringLiteral("Missing data!\nPlease fill in: ") + quoted.join(QStringLiteral(", "));
}

// Dialogs for tests: every dialog the code shows must have been announced by
// the test with its answer, in order; anything else fails the test (a real
// modal dialog would hang an offscreen run). All dialogs shown are recorded.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Type { Message, Text, Input, Password, OpenFile, SaveFile, Folder, Font, Modal };

    struct Shown {
        Type type;
        QString caption;
        QString text;
        Kind kind = Kind::Information;
        QString initialDir; // file and folder dialogs
        QString fileName;   // the name a save dialog proposes
    };

    ~ScriptedDialogs() override;

    // Expect a message box; an empty caption or text matches any.
    void expectMessage(const QString& caption, const QString& text, Button answer = Ok);
    void expectText(const QString& text);
    void expectInput(std::optional<QString> answer);
    void expectPassword(std::optional<QString> answer);
    void expectOpenFile(std::optional<QString> answer);
    void expectSaveFile(std::optional<QString> answer);
    void expectFolder(std::optional<QString> answer);
    void expectFont(std::optional<Font> answer);
    // Expect the modal window named `name`; `drive` works its controls as
    // the user would and returns the window's result code.
    void expectModal(const QString& name, std::function<int(QObject& window)> drive);

    const std::vector<Shown>& shown() const { return shown_; }
    std::size_t pending() const { return steps_.size(); }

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
    struct Step {
        Type type;
        QString caption;
        QString text;
        Button button = Ok;
        std::optional<QString> answer;
        std::optional<Font> font;
    };
    std::optional<Step> next(Type type, const QString& caption, const QString& text, Kind kind);

    std::deque<Step> steps_;
    std::deque<std::function<int(QObject&)>> drives_; // of the Modal steps, in order
    std::vector<Shown> shown_;
};
