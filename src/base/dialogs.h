#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QObject;
class TextTable;

// Every modal dialog the program shows goes through this interface: the
// production implementation uses Qt's dialogs, tests script the answers.
class Dialogs {
public:
    enum class Kind { Warning, Error, Information, Confirmation };
    enum Button : unsigned {
        None = 0,
        Ok = 1u << 0,
        Cancel = 1u << 1,
        Yes = 1u << 2,
        No = 1u << 3,
    };
    using Buttons = unsigned;

    struct FileChoice {
        QString caption;
        QString filter; // "Database|*.db3" style: description|patterns, pairs joined by '|'
        QString initialDir;
        QString fileName;   // proposed name (save) or initial selection (open)
        QString defaultExt; // appended by the save dialog when the name has none
    };

    struct Font {
        QString name;
        int size = 9;
        int style = 0; // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
        int color = 0; // $00BBGGRR
        int charSet = 0;
    };

    virtual ~Dialogs() = default;

    // A message box; returns the button pressed (Cancel or No when closed
    // without a choice, whichever is offered, else the first button).
    virtual Button message(const QString& caption, const QString& text, Kind kind,
                           Buttons buttons) = 0;
    // A text alone, without a caption from the text table.
    virtual void showText(const QString& text) = 0;
    // Input boxes: nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& value) = 0;
    virtual std::optional<QString> password(const QString& caption, const QString& prompt) = 0;
    virtual std::optional<QString> openFile(const FileChoice& choice) = 0;
    virtual std::optional<QString> saveFile(const FileChoice& choice) = 0;
    virtual std::optional<QString> folder(const QString& caption, const QString& initialDir) = 0;
    virtual std::optional<Font> font(const Font& initial) = 0;
    // A window of the program's own (a QDialog, such as the currency
    // exchange) shown modally; returns its result code (1 when accepted).
    // The default shows nothing and answers 0.
    virtual int modal(QObject& window);

    // A message box whose caption and text are text-table entries.
    Button showMessage(const TextTable& texts, const char* captionId, const char* textId, Kind kind,
                       Buttons buttons);
};

// Converts a filter written as description|patterns pairs ("Database|*.db3",
// "Excel|*.xls;*.xlsx|All|*.*") into the form Qt's file dialogs take
// ("Database (*.db3)", "Excel (*.xls *.xlsx);;All (*.*)").
QString toQtFileFilter(const QString& filter);
