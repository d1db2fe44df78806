#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The table of every text of the user interface that follows the user's
// language: messages and captions (msg_N, errmsg_N), lookup list names
// (list_N), comparison rows (comp_N), ribbon tabs, panes and buttons, and grid
// column titles (title_G_C). Each entry has a fixed id, an English default
// compiled into the program, and a current text that only a language switch
// replaces. Code reads the current text at the moment of use.
class TextTable {
public:
    struct Entry {
        QByteArray id;
        QString defaultText;
        QString currentText;
    };

    // Loads the compiled-in defaults.
    TextTable();

    // The current text of an entry. An unknown id yields the id itself, so a
    // slip shows up on screen instead of as an empty message.
    QString text(const char* id) const;
    QString text(const QString& id) const;
    bool contains(const char* id) const;
    // The English text of an entry, whatever language is in force; the id
    // itself for an unknown one.
    QString englishText(const char* id) const;

    // The key under which a translation file gives an entry's text.
    static QString fullName(const QByteArray& id);

    // Replaces every current text from one translation, keyed by full name;
    // an entry the translation lacks gets its English default back.
    void replace(const QHash<QString, QString>& textsByFullName);
    // Every entry and every caption back to English.
    void resetToDefaults();

    // A caption of the window's design that code places at run time (a
    // chart's title, a label that shows a figure after it) in the current
    // language: the translation the last language switch gave for that
    // English text, else the English text itself.
    QString caption(const QString& english) const;
    // The design captions of the current language by their English text;
    // set by the language switch along with the entries.
    void setCaptions(QHash<QString, QString> byEnglishText);

    const std::vector<Entry>& entries() const { return entries_; }

private:
    const Entry* find(const QByteArray& id) const;

    std::vector<Entry> entries_;
    QHash<QByteArray, int> index_;
    QHash<QString, QString> captions_;
};
