/*
 * Implements the program's dialog interface with Qt widgets, modal over parent_. Each method
 * translates the program's values into Qt's, blocks until the user answers, and translates the
 * result back; a cancelled input, file or font dialog comes back as nullopt. The font dialog also
 * relies on the free conversions here, which map style bits, character set numbers and colour
 * values to Qt types and back, so both directions must change together.
 */
#include "ui/qtdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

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

// Qt's file dialogs report a cancel as an empty string, which becomes nullopt here.
std::optional<QString> nonEmpty(const QString& s) {
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

} // namespace

Dialogs::Button QtDialogs::message(const QString& caption, const QString& text, Kind kind,
                                   Buttons buttons) {
    // Created without buttons, so that the loop below alone decides which ones appear.
    QMessageBox box(iconOf(kind), caption, text, QMessageBox::NoButton, parent_);
    struct Map {
        Button ours;
        QMessageBox::StandardButton qt;
    };
    // One table serves both directions: it adds the requested buttons and later turns the pressed
    // one back into the program's value.
    const Map map[] = {{Yes, QMessageBox::Yes},
                       {No, QMessageBox::No},
                       {Ok, QMessageBox::Ok},
                       {Cancel, QMessageBox::Cancel}};
    for (const Map& m : map) {
        if (buttons & m.ours)
            box.addButton(m.qt);
    }
    // A request without buttons still gets Ok, so the box can be closed.
    if (buttons == None)
        box.addButton(QMessageBox::Ok);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const Map& m : map) {
        if (pressed == m.qt)
            return m.ours;
    }
    // Reached when the pressed button matches no entry of the table. The answer is then the most
    // cautious one on offer: with Yes and No requested it is No.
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
    // The flag, not the text, tells a cancel from an answer, so an accepted empty text is returned
    // as an empty string and not as nullopt.
    return ok ? std::optional<QString>(s) : std::nullopt;
}

std::optional<QString> QtDialogs::password(const QString& caption, const QString& prompt) {
    bool ok = false;
    const QString s = QInputDialog::getText(parent_, caption, prompt, QLineEdit::Password, {}, &ok);
    return ok ? std::optional<QString>(s) : std::nullopt;
}

std::optional<QString> QtDialogs::openFile(const FileChoice& choice) {
    // Without a file name the dialog opens in the directory; with one, the name is joined to the
    // directory and preselected.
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
    // The extension is declared without its dot and added only to a name that has no suffix: with
    // "csv", "report" becomes "report.csv" while "report.txt" stays. A cancelled, empty name must
    // stay empty for nonEmpty to see it.
    if (!name.isEmpty() && !choice.defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + choice.defaultExt;
    return nonEmpty(name);
}

std::optional<QString> QtDialogs::folder(const QString& caption, const QString& initialDir) {
    return nonEmpty(QFileDialog::getExistingDirectory(parent_, caption, initialDir));
}

namespace {

// The character sets a font can be given, by their numbers in the settings
// file, with the script each one writes.
struct CharSet {
    // The value kept in Font::charSet; the font dialog also stores it as the item data of its
    // combo box.
    int number;
    const char* name;
    QFontDatabase::WritingSystem script;
};
constexpr CharSet kCharSets[] = {
    {0, "Western", QFontDatabase::Latin},
    {1, "Default", QFontDatabase::Any},
    {2, "Symbol", QFontDatabase::Symbol},
    {77, "Mac", QFontDatabase::Latin},
    {128, "Japanese", QFontDatabase::Japanese},
    {129, "Hangul", QFontDatabase::Korean},
    {130, "Johab", QFontDatabase::Korean},
    {134, "Chinese Simplified", QFontDatabase::SimplifiedChinese},
    {136, "Chinese Traditional", QFontDatabase::TraditionalChinese},
    {161, "Greek", QFontDatabase::Greek},
    {162, "Turkish", QFontDatabase::Latin},
    {163, "Vietnamese", QFontDatabase::Vietnamese},
    {177, "Hebrew", QFontDatabase::Hebrew},
    {178, "Arabic", QFontDatabase::Arabic},
    {186, "Baltic", QFontDatabase::Latin},
    {204, "Cyrillic", QFontDatabase::Cyrillic},
    {222, "Thai", QFontDatabase::Thai},
    {238, "Central European", QFontDatabase::Latin},
    {255, "OEM/DOS", QFontDatabase::Any},
};

// An unlisted number gives Any, which makes toQFont skip its search for a fallback family.
QFontDatabase::WritingSystem scriptOf(int charSet) {
    for (const CharSet& c : kCharSets)
        if (c.number == charSet)
            return c.script;
    return QFontDatabase::Any;
}

// Must use the same bits as toQFont: bold and underline together give 1 + 4 = 5.
int styleBits(const QFont& font) {
    return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
           (font.strikeOut() ? 8 : 0);
}

void showColour(QPushButton* button, const QColor& colour) {
    QPixmap swatch(32, 12);
    swatch.fill(colour);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

} // namespace

QFont toQFont(const Dialogs::Font& f) {
    QFont font(f.name, f.size);
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    font.setUnderline(f.style & 4);
    font.setStrikeOut(f.style & 8);
    // A family the desktop lacks (a Windows name such as the default "Times
    // New Roman") is left to the desktop's own substitute, its metric twin;
    // one it has that cannot write the character set's script is followed
    // by one that can.
    const QFontDatabase::WritingSystem script = scriptOf(f.charSet);
    const QList<QFontDatabase::WritingSystem> writes = QFontDatabase::writingSystems(f.name);
    // An empty list means the desktop lacks the family, so no fallback is chosen. For character
    // set 204, an installed family without Cyrillic keeps first place and the first family that
    // writes Cyrillic follows it.
    if (script != QFontDatabase::Any && !writes.isEmpty() && !writes.contains(script)) {
        const QStringList able = QFontDatabase::families(script);
        if (!able.isEmpty())
            font.setFamilies({f.name, able.first()});
    }
    return font;
}

QColor toQColor(int color) {
    if (color < 0 || color > 0xFFFFFF)
        return {};
    // Red is in the lowest byte, the reverse of the usual RGB order: 0xFF8000 gives red 0, green
    // 128, blue 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Inverse of toQColor for values in its range; alpha is dropped. A value toQColor turned into an
// invalid colour cannot be recovered, so font() keeps the number itself.
int toColorValue(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// Qt's font dialog with the two choices it lacks: the colour and the
// character set.
std::optional<Dialogs::Font> QtDialogs::font(const Font& initial) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* picker = new QFontDialog(toQFont(initial), &dialog);
    // The picker is embedded as a plain child widget: its own buttons would compete with those
    // below, and a native dialog could not be placed in the layout.
    picker->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    picker->setWindowFlags(Qt::Widget);

    // Changes only when the user picks a colour, so a system colour outside the RGB range survives
    // an Ok unchanged. `shown` is merely what the swatch displays.
    int color = initial.color;
    QColor shown = toQColor(color);
    if (!shown.isValid())
        shown = dialog.palette().color(QPalette::WindowText);
    auto* colour = new QPushButton(&dialog);
    colour->setObjectName(QStringLiteral("fontColor"));
    showColour(colour, shown);
    // Captures locals by reference, which holds because the button can be clicked only while
    // exec() below is running.
    QObject::connect(colour, &QPushButton::clicked, &dialog, [&] {
        const QColor picked = QColorDialog::getColor(shown, &dialog);
        if (!picked.isValid())
            return;
        shown = picked;
        color = toColorValue(picked);
        showColour(colour, shown);
    });

    auto* script = new QComboBox(&dialog);
    script->setObjectName(QStringLiteral("fontCharSet"));
    for (const CharSet& c : kCharSets)
        script->addItem(QString::fromLatin1(c.name), c.number);
    // A number missing from the table gets an entry of its own, so findData below finds it and Ok
    // returns it unchanged.
    if (script->findData(initial.charSet) < 0)
        script->addItem(QString::number(initial.charSet), initial.charSet);
    script->setCurrentIndex(script->findData(initial.charSet));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(picker);
    auto* more = new QFormLayout;
    more->addRow(QStringLiteral("Color"), colour);
    more->addRow(QStringLiteral("Script"), script);
    column->addLayout(more);
    column->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    const QFont chosen = picker->currentFont();
    Font f;
    f.name = chosen.family();
    f.size = chosen.pointSize();
    f.style = styleBits(chosen);
    f.color = color;
    // The item data is the character set number; the combo box index would be only its position in
    // the list.
    f.charSet = script->currentData().toInt();
    return f;
}

// A window that is not a QDialog is not shown and gives 0, the same value as a rejected dialog.
int QtDialogs::modal(QObject& window) {
    auto* dialog = qobject_cast<QDialog*>(&window);
    return dialog ? dialog->exec() : 0;
}
