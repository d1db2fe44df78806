/*
 * Keeps a settings file in memory as a list of lines and writes it back whole when a setting
 * changes. load() reads the file and parse() turns each row into a Line that keeps its text, so
 * comments and unreadable rows survive a save. Reads look a line up with find(); writes go through
 * store(), which edits or inserts one Line and calls save() if the file is usable. The get() and
 * set() overloads map registered keys onto these reads and writes. Problems go to the reporter, or
 * wait in a queue until there is one.
 */
#include "base/mainini.h"

#include "core/dateformat.h"
#include "core/encode64.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

const QString kEInOutError = QStringLiteral("EInOutError");

// Numbers are written with a point, whatever the desktop's decimal
// separator, so that the file reads the same under every locale; a file
// written with the separator of the formats in force still reads.
const FormatSettings& pointNumbers() {
    static const FormatSettings point;
    return point;
}
const QString kEParserError = QStringLiteral("EParserError");

// A line break would split the line; a NUL character makes the file binary,
// and a binary file is not read at all.
bool breaksLine(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
           text.contains(QChar(0));
}

// A name as a message shows it: a NUL character would end the text early.
QString shown(QString name) {
    return name.replace(QChar(0), QStringLiteral("\\0"));
}

// Why a section, key or value cannot be written as one line that reads back
// the same; empty when it can.
QString unstorableReason(const QString& section, const QString& key, const QString& value) {
    if (breaksLine(section))
        return QStringLiteral("the section name \"%1\" contains a line break or a NUL character")
            .arg(shown(section));
    if (key.isEmpty())
        return QStringLiteral("the key name is empty");
    // A '=' would move the split: key "a=b" with value "c" would read back as key "a" with value
    // "b=c". The leading characters would turn the row into a header or a comment.
    if (breaksLine(key) || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('[')) ||
        key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')))
        return QStringLiteral("the key name \"%1\" contains a line break, a NUL character or "
                              "'=', or begins with '[', ';' or '#'")
            .arg(shown(key));
    if (breaksLine(value))
        return QStringLiteral("the value of key \"%1\" contains a line break or a NUL character")
            .arg(shown(key));
    return {};
}

// Blanks around the number are allowed: " 42 " gives 42, while "", "4.5" and "0x10" fail. A
// failure leaves 0 in `value`, so the caller must look at the result and not at the number.
bool parseInteger(const QString& text, qlonglong& value) {
    bool ok = false;
    value = text.trimmed().toLongLong(&ok, 10);
    return ok;
}

// A default text that is no whole number gives 0.
int defaultInt(const keys::KeyDef& def) {
    return QString(def.defaultText).toInt();
}

double defaultDouble(const keys::KeyDef& def) {
    return QString(def.defaultText).toDouble();
}

} // namespace

// The file is read during construction. Without a reporter, what goes wrong here is queued for
// setReporter().
MainIni::MainIni(QString fileName, Reporter reporter)
    : fileName_(std::move(fileName)), reporter_(std::move(reporter)) {
    load();
}

void MainIni::setReporter(Reporter reporter) {
    reporter_ = std::move(reporter);
    if (!reporter_)
        return;
    // The queue is emptied before the first message is delivered, so a reporter that calls back
    // into this object neither gets a message twice nor changes the list being walked.
    const auto pending = std::exchange(pendingReports_, {});
    for (const auto& [errClass, message] : pending)
        reporter_(errClass, message);
}

void MainIni::report(const QString& errClass, const QString& message) {
    if (reporter_)
        reporter_(errClass, message);
    else
        pendingReports_.emplace_back(errClass, message);
}

// When the file cannot be used, lines_ stays empty and fileUsable_ is cleared: reads give their
// defaults, and store() changes memory alone, so the unread content on disk is not overwritten. A
// missing file is no such case and leaves fileUsable_ as it was.
void MainIni::load() {
    ++revision_;
    const QFileInfo info(fileName_);
    if (!info.exists())
        return; // a first start: every read gives its default
    const auto unusable = [this](const QString& reason) {
        fileUsable_ = false;
        report(kEInOutError,
               QStringLiteral("The settings file \"%1\" cannot be used: %2. The default settings "
                              "are used, and changes are not saved to this file.")
                   .arg(QDir::toNativeSeparators(fileName_), reason));
    };
    if (!info.isFile())
        return unusable(QStringLiteral("it is not a regular file"));
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return unusable(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll() returns what it has even if reading breaks off. Without this test a half-read file
    // would be saved over the whole one at the next change.
    if (file.error() != QFileDevice::NoError)
        return unusable(file.errorString());
    if (bytes.contains('\0'))
        return unusable(QStringLiteral("it contains binary data"));
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder does its work when its result becomes a QString, so hasError() has a meaning
    // only after this line.
    const QString text = decoder(bytes);
    // Bytes that are not UTF-8 come out as replacement characters, and a later save would write
    // those in place of the original bytes.
    if (decoder.hasError())
        return unusable(QStringLiteral("it is not UTF-8 text"));
    parse(text);
}

// Under "[Main]", the row "Width = 10" becomes an Entry with section "Main", key "Width" and value
// " 10": the key is trimmed, the value keeps its blanks. The first '=' splits the row, so a value
// may contain more of them.
void MainIni::parse(const QString& text) {
    QStringList rows = text.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.constLast().isEmpty())
        rows.removeLast(); // the end of the last line, not a line of its own

    // Lines after a header that cannot be read belong to no section; they are
    // kept but not reported again.
    enum class Region { BeforeFirstSection, Section, BrokenSection };
    Region region = Region::BeforeFirstSection;
    QString current;
    // Counted from 1, as the message shows it; 0 means that no bad line was found.
    qsizetype firstBadLine = 0;

    lines_.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Line line;
        line.text = rows.at(i);
        // Carriage returns before the line feed end the line, however many:
        // no value ends in one, as no write lets one in.
        while (line.text.endsWith(QLatin1Char('\r')))
            line.text.chop(1);
        const QString trimmed = line.text.trimmed();
        const qsizetype eq = line.text.indexOf(QLatin1Char('='));
        bool bad = false;
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) ||
            trimmed.startsWith(QLatin1Char('#'))) {
            // blank or comment
        } else if (trimmed.startsWith(QLatin1Char('['))) {
            if (trimmed.size() >= 2 && trimmed.endsWith(QLatin1Char(']'))) {
                // Blanks inside the brackets do not count: "[ Main ]" opens the section "Main".
                // indexOf() and store() trim the names they are given in the same way.
                current = trimmed.mid(1, trimmed.size() - 2).trimmed();
                region = Region::Section;
                line.type = Line::Type::Header;
                line.section = current;
            } else {
                // Ends the section before it, so the keys that follow are not taken for keys of
                // that section.
                region = Region::BrokenSection;
                bad = true;
            }
        } else if (eq >= 0 && !line.text.left(eq).trimmed().isEmpty()) {
            if (region == Region::Section) {
                line.type = Line::Type::Entry;
                line.section = current;
                line.key = line.text.left(eq).trimmed();
                line.value = line.text.mid(eq + 1);
            } else {
                bad = region == Region::BeforeFirstSection;
            }
        } else {
            bad = true;
        }
        if (bad && firstBadLine == 0)
            firstBadLine = i + 1;
        lines_.push_back(std::move(line));
    }

    if (firstBadLine > 0)
        report(kEParserError,
               QStringLiteral("The settings file \"%1\" has lines that are not a section, a "
                              "key=value pair or a comment, the first at line %2. Such lines are "
                              "ignored and kept in the file as they are.")
                   .arg(QDir::toNativeSeparators(fileName_))
                   .arg(firstBadLine));
}

// Upper and lower case differ, and the first match wins: if a key stands twice in a section, both
// reads and writes use the earlier line. Returns -1 when there is none.
qsizetype MainIni::indexOf(const QString& section, const QString& key) const {
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.type == Line::Type::Entry && line.key == k && line.section == s)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

// The pointer leads into lines_, so it must not be kept across a call of store(), which may insert
// a line and move the others.
const MainIni::Line* MainIni::find(const QString& section, const QString& key) const {
    const qsizetype at = indexOf(section, key);
    return at < 0 ? nullptr : &lines_[static_cast<std::size_t>(at)];
}

void MainIni::store(const QString& section, const QString& key, const QString& value) {
    // Rises on each call, also when the setting is refused below or already has this value.
    ++revision_;
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (const QString reason = unstorableReason(s, k, value); !reason.isEmpty()) {
        report(kEInOutError, QStringLiteral("A setting cannot be written to the settings file "
                                            "\"%1\": %2. The setting is not changed.")
                                 .arg(QDir::toNativeSeparators(fileName_), reason));
        return;
    }

    const QString text = k + QLatin1Char('=') + value;
    if (const qsizetype at = indexOf(s, k); at >= 0) {
        Line& existing = lines_[static_cast<std::size_t>(at)];
        // An equal value needs no write unless an earlier change is still unsaved; in that case
        // storing it again gives save() another try.
        if (existing.value == value && !dirty_)
            return;
        existing.value = value;
        // The row is rebuilt without the blanks around the old '=': "Width = 10" set to "12"
        // becomes "Width=12".
        existing.text = text;
    } else {
        // After the last key of the section, so comments and blank lines that
        // lead into the next section stay with it; a new section goes last.
        qsizetype insertAt = -1;
        // Walks back to the last header or entry of the section. With the lines "[A]", "x=1", ""
        // and "[B]", a new key of A finds "x=1" at index 1 and goes in at index 2, above the blank
        // line. A section without keys gets its first one right below the header.
        for (qsizetype i = std::ssize(lines_); i-- > 0;) {
            const Line& line = lines_[static_cast<std::size_t>(i)];
            if (line.type != Line::Type::Other && line.section == s) {
                insertAt = i + 1;
                break;
            }
        }
        if (insertAt < 0) {
            lines_.push_back(
                Line{Line::Type::Header, QLatin1Char('[') + s + QLatin1Char(']'), s, {}, {}});
            insertAt = std::ssize(lines_);
        }
        lines_.insert(lines_.begin() + insertAt, Line{Line::Type::Entry, text, s, k, value});
    }
    // Must come before save(), which clears it on success. With an unusable file it stays set, and
    // the change lives in memory until the program ends.
    dirty_ = true;
    if (fileUsable_)
        save();
}

// Ends each line with a line feed. parse() has removed the carriage returns, so a file that came
// with CR LF has plain line feeds after its first save. A failure leaves dirty_ set, and as the
// whole list is written each time, the next successful save includes the changes that failed
// before.
bool MainIni::save() {
    QString text;
    for (const Line& line : lines_) {
        text += line.text;
        text += QLatin1Char('\n');
    }
    const QByteArray bytes = text.toUtf8();

    // Credentials live in this file. Best effort: a file system without Unix
    // modes cannot honour it and must not stop the program.
    const QString reason =
        writeFileSafely(fileName_, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (reason.isEmpty()) {
        dirty_ = false;
        writeFailureReported_ = false;
        return true;
    }
    // One report covers a run of failures; the flag is cleared by the next save that succeeds,
    // after which a new failure is reported again.
    if (!writeFailureReported_) {
        writeFailureReported_ = true;
        report(kEInOutError,
               QStringLiteral("The settings file \"%1\" cannot be written: %2. The changed "
                              "settings are kept until the program ends and are saved with the "
                              "next change that can be written.")
                   .arg(QDir::toNativeSeparators(fileName_), reason));
    }
    return false;
}

// Plain reads and writes

QString MainIni::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    // The text comes back untrimmed, including blanks right after the '='. A key that is present
    // with an empty value gives the empty text and not the default.
    const Line* line = find(section, key);
    return line ? line->value : defaultValue;
}

int MainIni::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const Line* line = find(section, key);
    qlonglong value = 0;
    // The number is parsed with 64 bits first, so 3000000000 is seen to be too large for an int
    // and gives the default instead of a cut-off value.
    if (!line || !parseInteger(line->value, value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

bool MainIni::readBool(const QString& section, const QString& key, bool defaultValue) const {
    const Line* line = find(section, key);
    qlonglong value = 0;
    if (!line || !parseInteger(line->value, value))
        return defaultValue;
    // Each nonzero number counts as true, "2" and "-1" included. A word such as "true" is no
    // number and gives the default above.
    return value != 0;
}

double MainIni::readFloat(const QString& section, const QString& key, double defaultValue,
                          const FormatSettings& fs) const {
    const Line* line = find(section, key);
    double value = 0;
    // The form with a point comes first because writeFloat() writes it; the caller's format is
    // tried only if that fails, as for "1,5" where the comma is the decimal separator.
    if (!line ||
        !(TryStrToFloat(line->value, value, pointNumbers()) ||
          TryStrToFloat(line->value, value, fs)))
        return defaultValue;
    return value;
}

QDate MainIni::readDate(const QString& section, const QString& key, const QDate& defaultValue,
                        const FormatSettings& fs) const {
    const Line* line = find(section, key);
    QDate value;
    // The text has to match the date format in `fs`, so a caller reads with the same format it
    // passes to writeDate(). Text that does not fit gives the default.
    if (!line || !TryStrToDate(line->value.trimmed(), value, fs))
        return defaultValue;
    return value;
}

bool MainIni::valueExists(const QString& section, const QString& key) const {
    // Also true for a key whose value is empty or not readable as a number, where the typed reads
    // would still give their defaults.
    return find(section, key) != nullptr;
}

bool MainIni::storableKey(const QString& key) {
    // The section and the value are fixed and storable, so the answer depends on the key alone. It
    // is trimmed first, as in store(), so both judge the same name.
    return unstorableReason(QStringLiteral("Settings"), key.trimmed(), {}).isEmpty();
}

void MainIni::writeString(const QString& section, const QString& key, const QString& value) {
    store(section, key, value);
}

void MainIni::writeInteger(const QString& section, const QString& key, int value) {
    store(section, key, QString::number(value));
}

void MainIni::writeBool(const QString& section, const QString& key, bool value) {
    // Written as a digit because readBool() takes numbers and not words.
    store(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void MainIni::writeFloat(const QString& section, const QString& key, double value) {
    // No reader takes "INF" or "NAN" for a number: such a value is a fault
    // of its computation and is not written.
    if (!std::isfinite(value))
        throw EInvalidArgument(QStringLiteral("%1/%2: %3 is no number to store")
                                   .arg(section, key, QString::number(value)));
    store(section, key, FloatToStr(value, pointNumbers()));
}

void MainIni::writeDate(const QString& section, const QString& key, const QDate& value,
                        const FormatSettings& fs) {
    store(section, key, DateToStr(value, fs));
}

// Reads and writes by registered key

QString MainIni::get(const keys::TextKey& key) const {
    return get(key, key.def.defaultText);
}

QString MainIni::get(const keys::TextKey& key, const QString& defaultValue) const {
    const Line* line = find(key.def.section, key.def.name);
    if (!line)
        return defaultValue;
    // Only a stored value is decoded. The default is returned as it is, so a registered or given
    // default must be plain text even for an encoded key.
    return key.def.encoded() ? Decode64(line->value) : line->value;
}

void MainIni::set(const keys::TextKey& key, const QString& value) {
    // The counterpart of the decoding in get(). Reading an encoded key with readString() would
    // give the encoded text.
    writeString(key.def.section, key.def.name, key.def.encoded() ? Encode64(value) : value);
}

int MainIni::get(const keys::IntegerKey& key) const {
    return readInteger(key.def.section, key.def.name, defaultInt(key.def));
}

void MainIni::set(const keys::IntegerKey& key, int value) {
    writeInteger(key.def.section, key.def.name, value);
}

// Gives the stored text even when it is no number; getInt() reads the same entry and falls back to
// the registered default then.
QString MainIni::get(const keys::IntegerTextKey& key) const {
    return readString(key.def.section, key.def.name, key.def.defaultText);
}

int MainIni::getInt(const keys::IntegerTextKey& key) const {
    return readInteger(key.def.section, key.def.name, defaultInt(key.def));
}

// Nothing checks here that the text is a number, so a text such as "abc" is stored and get()
// returns it unchanged.
void MainIni::set(const keys::IntegerTextKey& key, const QString& text) {
    writeString(key.def.section, key.def.name, text);
}

void MainIni::set(const keys::IntegerTextKey& key, int value) {
    writeInteger(key.def.section, key.def.name, value);
}

bool MainIni::get(const keys::BoolKey& key) const {
    // The default is registered as text: "1" gives true, while "0" and text that is no whole
    // number give false.
    return readBool(key.def.section, key.def.name, defaultInt(key.def) != 0);
}

void MainIni::set(const keys::BoolKey& key, bool on) {
    writeBool(key.def.section, key.def.name, on);
}

double MainIni::get(const keys::NumberKey& key, const FormatSettings& fs) const {
    return readFloat(key.def.section, key.def.name, defaultDouble(key.def), fs);
}

void MainIni::set(const keys::NumberKey& key, double value) {
    writeFloat(key.def.section, key.def.name, value);
}

QString MainIni::get(const keys::NumberTextKey& key) const {
    return readString(key.def.section, key.def.name, key.def.defaultText);
}

// Reads the entry that get() returns as text. If it parses neither with a point nor with the
// separator of `fs`, the registered default is used.
double MainIni::getFloat(const keys::NumberTextKey& key, const FormatSettings& fs) const {
    return readFloat(key.def.section, key.def.name, defaultDouble(key.def), fs);
}

void MainIni::set(const keys::NumberTextKey& key, const QString& text) {
    writeString(key.def.section, key.def.name, text);
}

// The default comes from the caller; the key supplies just the section and the name.
QDate MainIni::get(const keys::DateKey& key, const QDate& defaultValue,
                   const FormatSettings& fs) const {
    return readDate(key.def.section, key.def.name, defaultValue, fs);
}

void MainIni::set(const keys::DateKey& key, const QDate& value, const FormatSettings& fs) {
    writeDate(key.def.section, key.def.name, value, fs);
}

// The type serves as the key name inside the Consumptions section, and one default text is shared
// by all types.
QString MainIni::get(const keys::ConsumptionKey& key) const {
    return readString(keys::section::Consumptions, key.type, keys::ConsumptionKey::defaultText);
}

void MainIni::set(const keys::ConsumptionKey& key, const QString& price) {
    // The price is stored as text, unchecked. A type that storableKey() refuses, such as an empty
    // one or one with '=', is reported by store() and nothing is changed.
    writeString(keys::section::Consumptions, key.type, price);
}
