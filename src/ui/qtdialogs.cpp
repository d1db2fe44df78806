#include "ui/qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconOf(Dialogs::Kind kind) {
    switch (kind) {
    case Dialogs::Kind::Warning:
        return QMessageBox::Warning;
    case Dialogs::Kind::Error:
        return QMessageBox::Critical;
    case Dialogs::Kind::Information:
        return QMessageBox::Information;
    case Dialogs::Kind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

std::optional<QString> nonEmpty(const QString& s) {
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

} // namespace

Dialogs::Button QtDialogs::message(const QString& caption, const QString& text, Kind kind,
                                   Buttons buttons) {
    QMessageBox box(iconOf(kind), caption, text, QMessageBox::NoButton, parent_);
    struct Map {
        Button ours;
        QMessageBox::StandardButton qt;
    };
    const Map map[] = {{Yes, QMessageBox::Yes},
                       {No, QMessageBox::No},
                       {Ok, QMessageBox::Ok},
                       {Cancel, QMessageBox::Cancel}};
    for (const Map& m : map) {
        if (buttons & m.ours)
            box.addButton(m.qt);
    }
    if (buttons == None)
        box.addButton(QMessageBox::Ok);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const Map& m : map) {
        if (pressed == m.qt)
            return m.ours;
    }
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    return Ok;
}

void QtDialogs::showText(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent_);
    box.exec();
}

std::optional<QString> QtDialogs::input(const QString& caption, const QString& prompt,
                                        const QString& value) {
    bool ok = false;
    const QString s =
        QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, value, &ok);
    return ok ? std::optional<QString>(s) : std::nullopt;
}

std::optional<QString> QtDialogs::password(const QString& caption, const QString& prompt) {
    bool ok = false;
    const QString s = QInputDialog::getText(parent_, caption, prompt, QLineEdit::Password, {}, &ok);
    return ok ? std::optional<QString>(s) : std::nullopt;
}

std::optional<QString> QtDialogs::openFile(const FileChoice& choice) {
    const QString start = choice.fileName.isEmpty()
                              ? choice.initialDir
                              : QDir(choice.initialDir).filePath(choice.fileName);
    return nonEmpty(QFileDialog::getOpenFileName(parent_, choice.caption, start,
                                                 toQtFileFilter(choice.filter)));
}

std::optional<QString> QtDialogs::saveFile(const FileChoice& choice) {
    const QString start = choice.fileName.isEmpty()
                              ? choice.initialDir
                              : QDir(choice.initialDir).filePath(choice.fileName);
    // Overwriting is confirmed by the program's own message where it matters.
    QString name =
        QFileDialog::getSaveFileName(parent_, choice.caption, start, toQtFileFilter(choice.filter),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (!name.isEmpty() && !choice.defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + choice.defaultExt;
    return nonEmpty(name);
}

std::optional<QString> QtDialogs::folder(const QString& caption, const QString& initialDir) {
    return nonEmpty(QFileDialog::getExistingDirectory(parent_, caption, initialDir));
}

std::optional<Dialogs::Font> QtDialogs::font(const Font& initial) {
    QFont start(initial.name, initial.size);
    start.setBold(initial.style & 1);
    start.setItalic(initial.style & 2);
    start.setUnderline(initial.style & 4);
    start.setStrikeOut(initial.style & 8);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, parent_);
    if (!ok)
        return std::nullopt;
    Font f = initial;
    f.name = chosen.family();
    f.size = chosen.pointSize();
    f.style = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) | (chosen.underline() ? 4 : 0) |
              (chosen.strikeOut() ? 8 : 0);
    return f;
}
