/*
 * Looks up display texts by id in a table built into the program. The constructor parses that
 * table once into a list of entries and an index from id to list position, and the lookups go
 * through the index. Each entry holds a default and a current text; replacing a language changes
 * the current one alone, so the default stays available. Captions are a separate map keyed by the
 * English text itself.
 */
#include "base/texttable.h"

#include <cstddef>
#include <utility>

extern const unsigned char rodavo_texts_tsv[];
extern const std::size_t rodavo_texts_tsv_size;

TextTable::TextTable() {
    // The compiled-in table: one entry per line, "id<TAB>default text".
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(rodavo_texts_tsv),
                                                    static_cast<qsizetype>(rodavo_texts_tsv_size));
    entries_.reserve(1000);
    for (const QByteArray& line : data.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Skips lines without a tab (-1) and lines with an empty id (0), including the empty piece
        // after a final line break.
        if (tab <= 0)
            continue;
        QString text = QString::fromUtf8(line.mid(tab + 1));
        // Lines are split at the line feed, so a table with CRLF endings leaves a carriage return
        // on the text.
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        Entry e{line.left(tab), text, text};
        // The size before the push is the new entry's position, and the id must be read before the
        // entry is moved.
        index_.insert(e.id, static_cast<int>(entries_.size()));
        entries_.push_back(std::move(e));
    }
}

const TextTable::Entry* TextTable::find(const QByteArray& id) const {
    const auto it = index_.constFind(id);
    return it == index_.constEnd() ? nullptr : &entries_[static_cast<std::size_t>(*it)];
}

QString TextTable::text(const char* id) const {
    // The key borrows the caller's characters without copying them, which suffices because find
    // does not keep it.
    const QByteArray key = QByteArray::fromRawData(id, static_cast<qsizetype>(qstrlen(id)));
    const Entry* e = find(key);
    // An unknown id is shown as itself.
    return e ? e->currentText : QString::fromLatin1(id);
}

QString TextTable::text(const QString& id) const {
    const Entry* e = find(id.toLatin1());
    return e ? e->currentText : id;
}

bool TextTable::contains(const char* id) const {
    return find(QByteArray(id)) != nullptr;
}

QString TextTable::englishText(const char* id) const {
    const Entry* e = find(QByteArray(id));
    return e ? e->defaultText : QString::fromLatin1(id);
}

QString TextTable::fullName(const QByteArray& id) {
    return QStringLiteral("stringsunit.") + QString::fromLatin1(id);
}

void TextTable::replace(const QHash<QString, QString>& textsByFullName) {
    for (Entry& e : entries_) {
        const auto it = textsByFullName.constFind(fullName(e.id));
        // A text missing from the new set goes back to its default instead of keeping the previous
        // language. Captions are not touched here; setCaptions replaces them.
        e.currentText = it == textsByFullName.constEnd() ? e.defaultText : *it;
    }
}

void TextTable::resetToDefaults() {
    for (Entry& e : entries_)
        e.currentText = e.defaultText;
    captions_.clear();
}

QString TextTable::caption(const QString& english) const {
    return captions_.value(english, english);
}

void TextTable::setCaptions(QHash<QString, QString> byEnglishText) {
    captions_ = std::move(byEnglishText);
}
