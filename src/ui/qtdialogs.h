#pragma once

#include "base/dialogs.h"

#include <QColor>
#include <QFont>

class QWidget;

// The production dialogs: Qt's message boxes, input and file dialogs, modal
// over the given window.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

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
    QWidget* parent_;
};

// The window font of the settings as Qt draws it: family, points and style
// bits; when the family cannot write the script of the font's character set,
// a family that can is its fallback.
QFont toQFont(const Dialogs::Font& font);
// A colour value $00BBGGRR; invalid for a value outside 0..$FFFFFF (a system
// colour).
QColor toQColor(int color);
int toColorValue(const QColor& colour);
