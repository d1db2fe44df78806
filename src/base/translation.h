#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TextTable;

// Translations are gettext PO files in UTF-8, one per language code, named
// "<code>.po" in the languages/ folder that ships with the program. An
// entry's key is its msgctxt, or its msgid when it has no msgctxt:
//   stringsunit.<id>              the current text of a text-table entry
//   tmainfrm.<component>.caption  the design caption of a named main-window
//                                 control
//   (no msgctxt)                  the design caption of any control whose
//                                 English text is the msgid (labels, check
//                                 boxes, buttons, page tabs, group titles)
// The msgid of a keyed entry is the English text, kept for the translator.
//
// The reader takes msgctxt, msgid, msgstr, strings continued on the following
// lines, the escapes \n \t \" and \\, and comments. It leaves out the header
// (empty key), entries with an empty msgstr, entries flagged fuzzy and plural
// entries (msgid_plural with msgstr[N]), so they all show the English text.
// Anything else it cannot read is an EParserError naming the line, and a key
// given twice is one too: a faulty file is refused whole, not half applied.
// `keyedByText`, when given, receives the keys of the kept entries that have
// no msgctxt.
QHash<QString, QString> parsePo(const QByteArray& contents, QSet<QString>* keyedByText = nullptr);

// Reads a PO file: EInOutError when it cannot be opened, EParserError (with
// the file's name and the line) when it is not a readable PO file.
QHash<QString, QString> readPoFile(const QString& path, QSet<QString>* keyedByText = nullptr);

// A plain language code: two or three small letters, optionally followed by
// "_" or "-" and a region or script of two to four letters ("de", "pt_BR",
// "zh-Hans"). Codes come from the settings file and from the users table, so
// nothing else is ever turned into a path.
bool isLanguageCode(const QString& code);

// The translation file of a code inside the folder that ships with the
// program, or an empty text when the code is not a plain language code.
QString translationFile(const QString& shippedFolder, const QString& code);

// The name a language gives itself, as the language list shows it: the text
// its translation file gives the entry language_1 ("Deutsch"), for English
// without a file the table's own ("English"); the code itself when the file
// is missing, unreadable or names no language.
QString languageName(const TextTable& texts, const QString& shippedFolder, const QString& code);

// The translated design captions of the main window's controls.
struct DesignCaptions {
    QHash<QString, QString> byName; // by component name
    QHash<QString, QString> byText; // by the English design text

    // The translation of a control's design caption: the one given for its
    // name, else the one given for its English text; empty when the language
    // gives none (the control shows its English text).
    QString translate(const QString& control, const QString& english) const;
    bool isEmpty() const { return byName.isEmpty() && byText.isEmpty(); }
};

// The language switch. Replaces the current text of every text-table entry in
// one operation from the code's translation file and returns the design
// captions that file gives; the table keeps those given by English text for
// the captions code places later (TextTable::caption). An entry or a control the file leaves out
// shows its English text: the window puts its design caption back for a control missing from the
// result.
//
// English is the program's own language: "en" needs no file, and without one
// a switch to it restores every English text (an en.po, when present, is
// used like any other translation). A code that is refused, empty or has no
// file changes nothing and yields no value, and that is not an error. A file
// that cannot be read throws (see readPoFile) before anything is replaced.
std::optional<DesignCaptions> switchLanguage(TextTable& texts, const QString& shippedFolder,
                                             const QString& code);
