// The settings file: any bytes as Rodavo.ini, then writes of every kind taken
// from the input. A value written reads back equal (a refused write reports
// and changes nothing), and the file written reads back, in a new object, to
// the same keys and values; a file that could not be used is never touched.
#include "base/mainini.h"
#include "core/numberformat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Names compare by exact text, so two spellings that differ only in case are two entries in the
// map of written values.
struct Name {
    QString section;
    QString key;
    bool operator==(const Name&) const = default;
};

// QHash finds this by argument-dependent lookup. It has to hash the same two fields that
// operator== compares, or equal names could land in different buckets.
size_t qHash(const Name& name, size_t seed = 0) {
    return qHashMulti(seed, name.section, name.key);
}

QString consumeText(FuzzedDataProvider& in, std::size_t maxBytes) {
    return QString::fromStdString(in.ConsumeRandomLengthString(maxBytes));
}

// The section and key names the file seems to hold, found without the
// reader's rules, so the two objects are compared on names that matter.
std::vector<Name> namesIn(const QByteArray& file) {
    // Duplicates are kept, and a key above the first header gets an empty section. "[ Settings ]"
    // followed by "Language = x" yields the pair Settings, Language, because trimming drops the
    // blanks and any carriage return.
    std::vector<Name> names;
    QString section;
    for (const QString& line : QString::fromUtf8(file).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
        else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
            names.push_back({section, line.left(eq).trimmed()});
        // A line adds at most one name, so the size cannot step over 64 without meeting this test.
        if (names.size() == 64)
            break;
    }
    return names;
}

// The thousand separator is whichever of dot and comma the decimal separator is not, so the two
// never coincide. Every date format has a four-digit year, which leaves no century to guess when a
// date is read back.
FormatSettings consumeFormats(FuzzedDataProvider& in) {
    static const char* const dateFormats[] = {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd", "d/m/yyyy"};
    static const char separators[] = {'/', '.', '-'};
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(in.ConsumeBool() ? '.' : ',');
    fs.ThousandSeparator = QLatin1Char(fs.DecimalSeparator == QLatin1Char('.') ? ',' : '.');
    fs.ShortDateFormat = QLatin1String(in.PickValueInArray(dateFormats));
    fs.DateSeparator = QLatin1Char(in.PickValueInArray(separators));
    return fs;
}

// The directory is static and lives as long as the process, so every run gets the same path and
// must first clear away the file of the run before.
QString settingsFile() {
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir.filePath(QStringLiteral("Rodavo.ini"));
}

// The marker stands for a file that cannot be opened, which lets the caller compare "still absent"
// in the same way as "still the same bytes".
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const QString path = settingsFile();
    const QByteArray original = QByteArray::fromStdString(in.ConsumeRandomLengthString(4096));
    // Empty contents can mean an empty file or no file at all. The extra bool is drawn only in
    // that case and decides between them.
    const bool exists = !original.isEmpty() || in.ConsumeBool();
    QFile::remove(path);
    if (exists) {
        // The inner scope closes the file, which flushes its buffer, before MainIni opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(original) != original.size())
            std::abort();
    }

    // The callback holds these two by reference and may run during the construction of ini, so
    // they are declared ahead of it.
    int reports = 0;
    bool unusable = false; // the reader refused the whole file
    MainIni ini(path, [&](const QString& errClass, const QString&) {
        ++reports;
        unusable = unusable || errClass == QLatin1String("EInOutError");
    });
    // Taken before the first write, so that a later write failing with the same error class is not
    // mistaken for a file refused on reading.
    const bool usable = !unusable;

    std::vector<Name> names = namesIn(original);
    // This also keeps the list from being empty, without which names.size() - 1 below would wrap
    // around.
    names.push_back({QStringLiteral("Settings"), QStringLiteral("Language")});
    QHash<Name, QString> written; // what each accepted write stored, as text

    while (in.remaining_bytes() > 0) {
        Name name;
        if (in.ConsumeBool()) {
            name = names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
        } else {
            name.section = consumeText(in, 16);
            name.key = consumeText(in, 16);
        }
        const QString& s = name.section;
        const QString& k = name.key;
        // Used as a default, this marker tells a missing key from one that holds an empty value.
        const QString none = QStringLiteral("\x01none");
        const QString before = ini.readString(s, k, none);
        // A write counts as refused when the number of reports has grown past this.
        const int reportsBefore = reports;
        bool readsBack = true;
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: {
            const QString value = consumeText(in, 64);
            ini.writeString(s, k, value);
            readsBack = ini.readString(s, k, none) == value;
            break;
        }
        case 1: {
            const int value = in.ConsumeIntegral<int>();
            ini.writeInteger(s, k, value);
            // The default is the complement of the value, -6 for 5, so a read that falls back to
            // it can never pass as a match. The bool case negates its value for the same reason.
            readsBack = ini.readInteger(s, k, ~value) == value;
            break;
        }
        case 2: {
            const bool value = in.ConsumeBool();
            ini.writeBool(s, k, value);
            readsBack = ini.readBool(s, k, !value) == value;
            break;
        }
        case 3: {
            const FormatSettings fs = consumeFormats(in);
            const double value = in.ConsumeFloatingPoint<double>();
            ini.writeFloat(s, k, value);
            // Numbers are stored in 15 significant digits.
            const double read = ini.readFloat(s, k, std::nan(""), fs);
            // NaN equals nothing, itself included, so it needs its own test. Other values are
            // compared as text: 0.30000000000000004 may come back as 0.3, and both print alike.
            readsBack = std::isnan(value) ? std::isnan(read)
                                          : FloatToStr(read, fs) == FloatToStr(value, fs);
            break;
        }
        default: {
            const FormatSettings fs = consumeFormats(in);
            const QDate value = QDate::fromJulianDay(in.ConsumeIntegralInRange<qint64>(
                QDate(1, 1, 1).toJulianDay(), QDate(9999, 12, 31).toJulianDay()));
            ini.writeDate(s, k, value, fs);
            // The null default date differs from every valid date, so a missing key fails here.
            readsBack = ini.readDate(s, k, QDate(), fs) == value;
            break;
        }
        }
        // Names that differ only in outer blanks share one entry. Otherwise a later write through
        // the other spelling would leave an outdated value in the map.
        const Name stored{s.trimmed(), k.trimmed()};
        if (reports == reportsBefore) {
            if (!readsBack)
                std::abort();
            // Read back as text, since numbers and dates were handed over in other types. A second
            // write to the same name replaces the entry, so the last one counts.
            written[stored] = ini.readString(s, k, {});
            names.push_back(stored);
        } else if (ini.readString(s, k, none) != before) {
            std::abort(); // a refused write changed the value
        }
    }

    // Each write was checked on its own above; this pass shows that no later write to another key
    // disturbed it.
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        if (ini.readString(it.key().section, it.key().key, {}) != it.value())
            std::abort();

    if (!usable) {
        if ((exists ? original : QByteArray("<missing>")) != contentsOf(path))
            std::abort();
        return 0;
    }

    // The file as written reads back in a new object with the same values.
    bool reloadUnusable = false;
    // The first object is still alive here, so the file has to be complete on disk without help
    // from its destructor.
    const MainIni again(path, [&](const QString& errClass, const QString&) {
        reloadUnusable = reloadUnusable || errClass == QLatin1String("EInOutError");
    });
    if (reloadUnusable)
        std::abort();
    for (const Name& name : names) {
        const QString none = QStringLiteral("\x01none");
        if (ini.readString(name.section, name.key, none) !=
            again.readString(name.section, name.key, none))
            std::abort();
    }
    return 0;
}
