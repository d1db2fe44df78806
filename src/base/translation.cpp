/*
 * Turns gettext PO text into a map from key to translated text and applies that map to the text
 * table as a language switch. The parser takes the contents line by line, gathers one entry at a
 * time and stores it when a following entry, a comment or the end of the text closes it. A switch
 * finds the file by its code, parses it to the end, and only then replaces the table's texts and
 * sorts out the design captions. Errors rise as EParserError with a line number, to which the file
 * reader adds the path; the lookup of a language's own name falls back to the code instead.
 */
#include "base/translation.h"

#include "base/texttable.h"
#include "core/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace {

[[noreturn]] void fail(int line, const QString& what) {
    throw EParserError(QStringLiteral("line %1: %2").arg(line).arg(what));
}

// The text of a quoted PO string that fills the rest of the line.
QString unquote(QStringView s, int line) {
    // An empty rest, as after a bare keyword, fails here too.
    if (!s.startsWith(QLatin1Char('"')))
        fail(line, QStringLiteral("a quoted string is expected"));
    QString out;
    qsizetype i = 1;
    // Stops at the first quote that no backslash precedes, since an escape takes both its
    // characters inside the loop: "a\"b" yields a"b.
    for (; i < s.size() && s[i] != QLatin1Char('"'); ++i) {
        if (s[i] != QLatin1Char('\\')) {
            out += s[i];
            continue;
        }
        // A backslash at the very end leaves i at the size, which the check after the loop reports
        // as a string not closed.
        if (++i == s.size())
            break;
        switch (s[i].unicode()) {
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case '"':
        case '\\':
            out += s[i];
            break;
        default:
            fail(line, QStringLiteral("unknown escape \\%1").arg(s[i]));
        }
    }
    if (i >= s.size())
        fail(line, QStringLiteral("the string is not closed"));
    // The check above guarantees i < size, so the slice starts at the size at most and is then
    // empty.
    if (!s.sliced(i + 1).trimmed().isEmpty())
        fail(line, QStringLiteral("text after the closing quote"));
    return out;
}

// The has flags stand apart from the texts because an empty text is legal: the header is an entry
// whose msgid is "".
struct PoEntry {
    int line = 0; // where the entry starts, for its messages
    bool fuzzy = false;
    bool hasContext = false;
    bool hasId = false;
    // Set by msgstr and by msgstr[N] alike, so a plural entry counts as complete.
    bool hasStr = false;
    bool plural = false;
    QString context;
    QString id;
    QString str;
    QString ignored; // plural forms, read only to be checked
};

// A state machine over lines: entry_ collects the open entry, field_ points at the text a
// continued string adds to, and finish() closes the entry. One object reads one text, as parse()
// moves the result out.
class PoParser {
public:
    explicit PoParser(QSet<QString>* keyedByText) : keyedByText_(keyedByText) {}

    QHash<QString, QString> parse(const QByteArray& contents) {
        // Splitting before decoding works because the byte of '\n' never occurs inside a longer
        // UTF-8 sequence. A '\r' left at a line's end goes with the trimming in take().
        const QList<QByteArray> lines = contents.split('\n');
        for (qsizetype n = 0; n < lines.size(); ++n)
            take(decode(lines[n], static_cast<int>(n) + 1), static_cast<int>(n) + 1);
        // The last entry has no later line to close it.
        finish();
        return std::move(result_);
    }

private:
    static QString decode(const QByteArray& bytes, int line) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        if (utf8.hasError())
            fail(line, QStringLiteral("the text is not UTF-8"));
        // A byte order mark is no white space, so one left in front would turn the first line into
        // an unknown keyword.
        if (line == 1 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }

    // The first character tells the kind of line: comment, continued string or keyword. A blank
    // line does not close the entry, so msgstr may still follow its msgid after one.
    void take(const QString& raw, int line) {
        const QStringView s = QStringView(raw).trimmed();
        if (s.isEmpty()) {
            field_ = nullptr; // a string after a blank line continues nothing
            return;
        }
        if (s.startsWith(QLatin1Char('#'))) {
            // Closing first makes the flags below land in the next entry. It also means that a
            // comment between msgid and msgstr is an error.
            finish();
            if (s.startsWith(u"#,")) {
                // "#, fuzzy, c-format" splits into two flags. The old value is kept in the test,
                // so a second flag line cannot undo a fuzzy read before it.
                for (const QStringView flag : s.sliced(2).split(QLatin1Char(',')))
                    entry_.fuzzy = entry_.fuzzy || flag.trimmed() == u"fuzzy";
            }
            return;
        }
        if (s.startsWith(QLatin1Char('"'))) {
            if (!field_)
                fail(line, QStringLiteral("a string outside an entry"));
            *field_ += unquote(s, line);
            return;
        }
        qsizetype end = 0;
        // A quote ends the keyword as well, so msgid"Save" reads like msgid "Save".
        while (end < s.size() && !s[end].isSpace() && s[end] != QLatin1Char('"'))
            ++end;
        const QStringView keyword = s.first(end);
        const QStringView rest = s.sliced(end).trimmed();
        if (keyword == u"msgctxt") {
            finish();
            entry_.line = line;
            entry_.hasContext = true;
            entry_.context = unquote(rest, line);
            field_ = &entry_.context;
        } else if (keyword == u"msgid") {
            // After a msgctxt the msgid belongs to the same entry; a msgid with another already
            // open starts a new one.
            if (entry_.hasId)
                finish();
            // With a msgctxt, messages keep naming the line of that first keyword.
            if (!entry_.hasContext)
                entry_.line = line;
            entry_.hasId = true;
            entry_.id = unquote(rest, line);
            field_ = &entry_.id;
        } else if (keyword == u"msgid_plural") {
            if (!entry_.hasId || entry_.hasStr || entry_.plural)
                fail(line, QStringLiteral("msgid_plural out of place"));
            entry_.plural = true;
            entry_.ignored = unquote(rest, line);
            field_ = &entry_.ignored;
        } else if (keyword == u"msgstr") {
            if (!entry_.hasId)
                fail(line, QStringLiteral("msgstr without msgid"));
            if (entry_.hasStr || entry_.plural)
                fail(line, entry_.plural ? QStringLiteral("a plural entry needs msgstr[N]")
                                         : QStringLiteral("a second msgstr"));
            entry_.hasStr = true;
            entry_.str = unquote(rest, line);
            field_ = &entry_.str;
        } else if (isPluralForm(keyword)) {
            if (!entry_.plural)
                fail(line, QStringLiteral("%1 without msgid_plural").arg(keyword));
            // Each msgstr[N] overwrites the form before it; the texts are unquoted just to find
            // errors in them.
            entry_.hasStr = true;
            entry_.ignored = unquote(rest, line);
            field_ = &entry_.ignored;
        } else {
            fail(line, QStringLiteral("unknown keyword \"%1\"").arg(keyword));
        }
    }

    static bool isPluralForm(QStringView keyword) {
        static const QRegularExpression form(
            QRegularExpression::anchoredPattern(QStringLiteral("msgstr\\[[0-9]+\\]")));
        return form.match(keyword.toString()).hasMatch();
    }

    // Closes the entry being read, if any, and keeps its text when it counts.
    // With none open, a fuzzy flag read so far stays for the next entry.
    void finish() {
        field_ = nullptr;
        if (!entry_.hasContext && !entry_.hasId)
            return;
        if (!entry_.hasId)
            fail(entry_.line, QStringLiteral("msgctxt without msgid"));
        if (!entry_.hasStr)
            fail(entry_.line, QStringLiteral("msgid without msgstr"));
        // The context wins even when it is empty, and an empty key is dropped below like the
        // header.
        const QString& key = entry_.hasContext ? entry_.context : entry_.id;
        if (!key.isEmpty()) {
            // Tested before the filter below, so a fuzzy or untranslated entry also clashes with
            // another of the same key. Contexts and plain msgids share this one set.
            if (seen_.contains(key))
                fail(entry_.line, QStringLiteral("a second entry for \"%1\"").arg(key));
            seen_.insert(key);
            if (!entry_.fuzzy && !entry_.plural && !entry_.str.isEmpty()) {
                result_.insert(key, entry_.str);
                if (keyedByText_ && !entry_.hasContext)
                    keyedByText_->insert(key);
            }
        }
        // Clears the fuzzy flag too, which would otherwise pass to the next entry.
        entry_ = PoEntry{};
    }

    PoEntry entry_;
    // Points into entry_, or is null when no string may be continued.
    QString* field_ = nullptr;
    QSet<QString> seen_;
    QHash<QString, QString> result_;
    // Belongs to the caller and may be null; it must outlive the parser.
    QSet<QString>* keyedByText_;
};

const QString kSourceLanguage = QStringLiteral("en");
const QString kCaptionPrefix = QStringLiteral("tmainfrm.");
const QString kCaptionSuffix = QStringLiteral(".caption");

DesignCaptions designCaptionsOf(const QHash<QString, QString>& translation,
                                const QSet<QString>& keyedByText) {
    DesignCaptions captions;
    for (auto it = translation.cbegin(); it != translation.cend(); ++it) {
        const QString& key = it.key();
        // Tested first, so a plain English text that happens to look like a component key still
        // counts as a text.
        if (keyedByText.contains(key)) {
            captions.byText.insert(key, it.value());
            continue;
        }
        // The size test keeps prefix and suffix from sharing a dot: "tmainfrm.caption" has 16
        // characters, matches both, and would give a length of 16 - 9 - 8 = -1 below.
        if (key.size() <= kCaptionPrefix.size() + kCaptionSuffix.size() ||
            !key.startsWith(kCaptionPrefix) || !key.endsWith(kCaptionSuffix))
            continue;
        const QString component = key.sliced(
            kCaptionPrefix.size(), key.size() - kCaptionPrefix.size() - kCaptionSuffix.size());
        if (!component.isEmpty() && !component.contains(QLatin1Char('.')))
            captions.byName.insert(component, it.value());
    }
    return captions;
}

} // namespace

// Keys go into the set as entries close, so after a throw it may hold some of them.
QHash<QString, QString> parsePo(const QByteArray& contents, QSet<QString>* keyedByText) {
    return PoParser(keyedByText).parse(contents);
}

QHash<QString, QString> readPoFile(const QString& path, QSet<QString>* keyedByText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Unable to open file \"%1\": %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The parser knows lines but not files, so the path is put in front of its message here.
    try {
        return parsePo(file.readAll(), keyedByText);
    } catch (const EParserError& e) {
        throw EParserError(
            QStringLiteral("\"%1\", %2").arg(QDir::toNativeSeparators(path), e.message()));
    }
}

bool isLanguageCode(const QString& code) {
    // The pattern must match the whole code, so one with a slash or a dot in it is refused.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z]{2,3}([_-][A-Za-z]{2,4})?")));
    return plain.match(code).hasMatch();
}

QString translationFile(const QString& shippedFolder, const QString& code) {
    if (!isLanguageCode(code))
        return {};
    return shippedFolder + QStringLiteral("/languages/") + code + QStringLiteral(".po");
}

QString languageName(const TextTable& texts, const QString& shippedFolder, const QString& code) {
    const QString path = translationFile(shippedFolder, code);
    if (path.isEmpty())
        return code;
    if (!QFileInfo(path).isFile())
        return code == kSourceLanguage ? texts.englishText("language_1") : code;
    try {
        // A file without that entry gives an empty name here, and so the code.
        const QString name = readPoFile(path).value(TextTable::fullName("language_1"));
        return name.isEmpty() ? code : name;
    } catch (const Exception&) {
        return code; // the switch to it tells what is wrong with the file
    }
}

// The parser keeps no empty translations, so an empty result can only mean that none was given.
QString DesignCaptions::translate(const QString& control, const QString& english) const {
    if (!control.isEmpty()) {
        if (const auto it = byName.constFind(control); it != byName.constEnd())
            return *it;
    }
    return english.isEmpty() ? QString() : byText.value(english);
}

std::optional<DesignCaptions> switchLanguage(TextTable& texts, const QString& shippedFolder,
                                             const QString& code) {
    const QString path = translationFile(shippedFolder, code);
    if (path.isEmpty())
        return std::nullopt;
    if (!QFileInfo(path).isFile()) {
        if (code != kSourceLanguage)
            return std::nullopt;
        // Brings the captions back along with the entries, so setCaptions is not needed on this
        // path.
        texts.resetToDefaults();
        return DesignCaptions{};
    }
    QSet<QString> keyedByText;
    // Must come before replace(): a throw here leaves the table in the old language.
    const QHash<QString, QString> translation = readPoFile(path, &keyedByText);
    texts.replace(translation);
    DesignCaptions captions = designCaptionsOf(translation, keyedByText);
    texts.setCaptions(captions.byText);
    return captions;
}
