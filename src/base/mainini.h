#pragma once

#include "base/settingskeys.h"
#include "core/formatsettings.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The settings file Rodavo.ini: sections in square brackets, "key=value"
// lines, comment lines starting with ';' or '#'. The whole file is read when
// the object is made and reads are answered from memory; every write updates
// memory and replaces the file at once (temporary file in the same folder,
// then a rename), with mode 0600 since credentials live there.
//
// Names: section and key names are matched exactly and case-sensitively,
// after blanks around them are dropped ("Online Data" is a different key
// from "OnlineData" and from "online data"). A value is everything after the
// first '=' of its line, blanks included, so a text reads back exactly as it
// was written. When a key appears twice, the first one counts.
//
// The file keeps its layout across rewrites: comments, blank lines, the order
// of sections and keys, and lines that cannot be understood (those are
// ignored for reads). A new key goes after the last key of its section, a
// new section at the end of the file. Lines end in "\n" when written; "\r\n"
// is accepted on reading.
//
// Nothing here throws. Problems go to the reporter as an error class name and
// a message, each problem once:
//   EInOutError  the file exists but cannot be read, or is not UTF-8 text:
//                the run goes on with the defaults and the file is never
//                written during this run, so it is not destroyed;
//   EParserError the file has lines that are neither a section, a key, a
//                comment nor blank (the message names the first);
//   EInOutError  a rewrite failed (a full disk, a read-only folder): the file
//                keeps its earlier content, memory keeps the value, and the next
//                successful rewrite writes everything; the report is repeated
//                only after a rewrite has succeeded in between;
//   EInOutError  a write whose section, key or value cannot be stored on one
//                line (a line break, a NUL character, '=' in a key, ...) is
//                refused.
// Reports made before a reporter is set are delivered when it is set.
//
// Used from the main thread only.
class MainIni {
public:
    using Reporter = std::function<void(const QString& errClass, const QString& message)>;

    explicit MainIni(QString fileName, Reporter reporter = {});
    MainIni(const MainIni&) = delete;
    MainIni& operator=(const MainIni&) = delete;

    void setReporter(Reporter reporter);
    const QString& fileName() const { return fileName_; }

    // An absent key, or a value that does not convert, gives the default;
    // a read never writes. Integers are decimal, booleans any decimal
    // integer (nonzero is on), numbers with a decimal point or with the
    // given formats' decimal separator, dates in the given formats (short
    // date format and date separator).
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    double readFloat(const QString& section, const QString& key, double defaultValue,
                     const FormatSettings& fs) const;
    QDate readDate(const QString& section, const QString& key, const QDate& defaultValue,
                   const FormatSettings& fs) const;
    bool valueExists(const QString& section, const QString& key) const;

    // Whether a key of that name can be written (a write of any other name
    // is refused).
    static bool storableKey(const QString& key);

    // Booleans are written "1" and "0", numbers with a decimal point under
    // every locale.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeFloat(const QString& section, const QString& key, double value);
    void writeDate(const QString& section, const QString& key, const QDate& value,
                   const FormatSettings& fs);

    // Access by the registered keys (app/settingskeys.h): section, name and
    // default come from the key; encoded keys are decoded on reading and
    // encoded on writing.
    QString get(const keys::TextKey& key) const;
    QString get(const keys::TextKey& key, const QString& defaultValue) const;
    void set(const keys::TextKey& key, const QString& value);

    int get(const keys::IntegerKey& key) const;
    void set(const keys::IntegerKey& key, int value);

    // Kept as text: get gives the stored text, getInt its value (the
    // default's value when the text is no integer).
    QString get(const keys::IntegerTextKey& key) const;
    int getInt(const keys::IntegerTextKey& key) const;
    void set(const keys::IntegerTextKey& key, const QString& text);
    void set(const keys::IntegerTextKey& key, int value);

    bool get(const keys::BoolKey& key) const;
    void set(const keys::BoolKey& key, bool on);

    double get(const keys::NumberKey& key, const FormatSettings& fs) const;
    void set(const keys::NumberKey& key, double value);

    // Kept as text: get gives the stored text, getFloat its value (the
    // default's value when the text is no number).
    QString get(const keys::NumberTextKey& key) const;
    double getFloat(const keys::NumberTextKey& key, const FormatSettings& fs) const;
    void set(const keys::NumberTextKey& key, const QString& text);

    QDate get(const keys::DateKey& key, const QDate& defaultValue, const FormatSettings& fs) const;
    void set(const keys::DateKey& key, const QDate& value, const FormatSettings& fs);

    QString get(const keys::ConsumptionKey& key) const;
    void set(const keys::ConsumptionKey& key, const QString& price);

    // Counts the changes of the values held: a reader that keeps values it
    // read reads again when this has moved.
    std::uint64_t revision() const { return revision_; }

    template <keys::Kind K> bool exists(const keys::Key<K>& key) const {
        return valueExists(key.def.section, key.def.name);
    }

private:
    struct Line {
        enum class Type { Header, Entry, Other };
        Type type = Type::Other;
        QString text;    // the line as it stands in the file
        QString section; // Header and Entry: the section's name
        QString key;     // Entry only
        QString value;   // Entry only
    };

    void load();
    void parse(const QString& text);
    qsizetype indexOf(const QString& section, const QString& key) const;
    const Line* find(const QString& section, const QString& key) const;
    void store(const QString& section, const QString& key, const QString& value);
    bool save();
    void report(const QString& errClass, const QString& message);

    QString fileName_;
    Reporter reporter_;
    std::uint64_t revision_ = 0;
    std::vector<Line> lines_;
    std::vector<std::pair<QString, QString>> pendingReports_;
    bool fileUsable_ = true; // false: exists but unreadable; never written this run
    bool dirty_ = false;     // memory holds changes the file lacks
    bool writeFailureReported_ = false;
};
