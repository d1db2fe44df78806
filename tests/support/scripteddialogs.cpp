/*
 * Plays the user's part in tests: the expect methods queue steps, and the dialog methods that the
 * code under test calls take them off again in the same order. Those methods go through next(),
 * which records the dialog, compares it with the front step and hands the step back for its
 * answer. A mismatch is reported as a non-fatal test failure, so the code under test runs on with
 * a fallback answer instead of blocking.
 */
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

const char* typeName(ScriptedDialogs::Type t) {
    switch (t) {
    case ScriptedDialogs::Type::Message:
        return "message";
    case ScriptedDialogs::Type::Text:
        return "text";
    case ScriptedDialogs::Type::Input:
        return "input";
    case ScriptedDialogs::Type::Password:
        return "password";
    case ScriptedDialogs::Type::OpenFile:
        return "open file";
    case ScriptedDialogs::Type::SaveFile:
        return "save file";
    case ScriptedDialogs::Type::Folder:
        return "folder";
    case ScriptedDialogs::Type::Font:
        return "font";
    case ScriptedDialogs::Type::Modal:
        return "modal";
    }
    // Reached only by a value outside the enumeration; without a default label the compiler can
    // warn when a new type has no case.
    return "?";
}

} // namespace

// Steps still queued at destruction are dialogs the code never showed, so a missing dialog fails
// the test just as an extra one does.
ScriptedDialogs::~ScriptedDialogs() {
    for (const Step& s : steps_) {
        ADD_FAILURE() << "expected " << typeName(s.type) << " dialog was never shown: caption \""
                      << s.caption.toStdString() << "\", text \"" << s.text.toStdString() << "\"";
    }
}

void ScriptedDialogs::expectMessage(const QString& caption, const QString& text, Button answer) {
    steps_.push_back({Type::Message, caption, text, answer, {}, {}});
}
void ScriptedDialogs::expectText(const QString& text) {
    steps_.push_back({Type::Text, {}, text, Ok, {}, {}});
}
void ScriptedDialogs::expectInput(std::optional<QString> answer) {
    steps_.push_back({Type::Input, {}, {}, Ok, std::move(answer), {}});
}
void ScriptedDialogs::expectPassword(std::optional<QString> answer) {
    steps_.push_back({Type::Password, {}, {}, Ok, std::move(answer), {}});
}
void ScriptedDialogs::expectOpenFile(std::optional<QString> answer) {
    steps_.push_back({Type::OpenFile, {}, {}, Ok, std::move(answer), {}});
}
void ScriptedDialogs::expectSaveFile(std::optional<QString> answer) {
    steps_.push_back({Type::SaveFile, {}, {}, Ok, std::move(answer), {}});
}
void ScriptedDialogs::expectFolder(std::optional<QString> answer) {
    steps_.push_back({Type::Folder, {}, {}, Ok, std::move(answer), {}});
}
void ScriptedDialogs::expectFont(std::optional<Font> answer) {
    steps_.push_back({Type::Font, {}, {}, Ok, {}, std::move(answer)});
}

// Consumes the front step even when its type is wrong, so after expectInput and expectText, a
// message box uses up the input step and the next dialog meets the text step. A wrong type yields
// no step, while a wrong caption or text is only reported and the scripted answer still holds.
std::optional<ScriptedDialogs::Step> ScriptedDialogs::next(Type type, const QString& caption,
                                                           const QString& text, Kind kind) {
    // Recorded before any check, so unexpected dialogs are listed too and the callers can add
    // details to shown_.back().
    shown_.push_back({type, caption, text, kind, {}, {}});
    const std::string what = std::string(typeName(type)) + " dialog: caption \"" +
                             caption.toStdString() + "\", text \"" + text.toStdString() + "\"";
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected " << what;
        return std::nullopt;
    }
    // Copied, because pop_front() destroys the element.
    Step step = steps_.front();
    steps_.pop_front();
    if (step.type != type) {
        ADD_FAILURE() << "expected a " << typeName(step.type) << " dialog, got " << what;
        return std::nullopt;
    }
    if (!step.caption.isEmpty() && step.caption != caption)
        ADD_FAILURE() << "caption \"" << step.caption.toStdString() << "\" expected, got " << what;
    if (!step.text.isEmpty() && step.text != text)
        ADD_FAILURE() << "text \"" << step.text.toStdString() << "\" expected, got " << what;
    return step;
}

Dialogs::Button ScriptedDialogs::message(const QString& caption, const QString& text, Kind kind,
                                         Buttons buttons) {
    const auto step = next(Type::Message, caption, text, kind);
    // With no usable step the most declining button offered is chosen: for Yes, No and Cancel that
    // is Cancel, for Yes and No it is No.
    if (!step)
        return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    if (!(buttons & step->button))
        ADD_FAILURE() << "answer not among the dialog's buttons: " << text.toStdString();
    return step->button;
}

void ScriptedDialogs::showText(const QString& text) {
    next(Type::Text, {}, text, Kind::Information);
}

std::optional<QString> ScriptedDialogs::input(const QString& caption, const QString& prompt,
                                              const QString&) {
    // The proposed value is neither compared nor recorded. A scripted nullopt and a failed match
    // look the same to the caller.
    const auto step = next(Type::Input, caption, prompt, Kind::Information);
    return step ? step->answer : std::nullopt;
}

std::optional<QString> ScriptedDialogs::password(const QString& caption, const QString& prompt) {
    const auto step = next(Type::Password, caption, prompt, Kind::Information);
    return step ? step->answer : std::nullopt;
}

std::optional<QString> ScriptedDialogs::openFile(const FileChoice& choice) {
    // The filter takes the place of the text in the record and in failure messages.
    const auto step = next(Type::OpenFile, choice.caption, choice.filter, Kind::Information);
    if (!shown_.empty())
        shown_.back().initialDir = choice.initialDir;
    return step ? step->answer : std::nullopt;
}

std::optional<QString> ScriptedDialogs::saveFile(const FileChoice& choice) {
    const auto step = next(Type::SaveFile, choice.caption, choice.filter, Kind::Information);
    if (!shown_.empty()) {
        shown_.back().initialDir = choice.initialDir;
        shown_.back().fileName = choice.fileName;
    }
    return step ? step->answer : std::nullopt;
}

std::optional<QString> ScriptedDialogs::folder(const QString& caption, const QString& initialDir) {
    // The starting folder is recorded as the text here, not as initialDir.
    const auto step = next(Type::Folder, caption, initialDir, Kind::Information);
    return step ? step->answer : std::nullopt;
}

std::optional<Dialogs::Font> ScriptedDialogs::font(const Font& initial) {
    const auto step = next(Type::Font, {}, initial.name, Kind::Information);
    return step ? step->font : std::nullopt;
}

void ScriptedDialogs::expectModal(const QString& name, std::function<int(QObject& window)> drive) {
    // The window's name travels as the caption, so an empty name matches any window. The drive
    // waits in a queue of its own, which has to keep the order of the modal steps.
    steps_.push_back({Type::Modal, name, {}, Ok, {}, {}});
    drives_.push_back(std::move(drive));
}

int ScriptedDialogs::modal(QObject& window) {
    const auto step = next(Type::Modal, window.objectName(), {}, Kind::Information);
    if (!step || drives_.empty())
        return 0;
    // Taken off the queue before it runs, since the drive may itself open another modal window,
    // which must find its own drive in front.
    const std::function<int(QObject&)> drive = std::move(drives_.front());
    drives_.pop_front();
    return drive ? drive(window) : 0;
}
