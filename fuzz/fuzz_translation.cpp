// The translation reader: any bytes are either a PO file it reads or an
// EParserError, never a crash. What it reads, written out again as a PO file,
// reads back the same.
#include "base/translation.h"
#include "core/exceptions.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray quoted(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return '"' + out.toUtf8() + '"';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QHash<QString, QString> entries;
    QSet<QString> keyedByText;
    try {
        entries = parsePo(contents, &keyedByText);
    } catch (const EParserError&) {
        return 0;
    }

    QByteArray written;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        // Only kept entries are reported, and a kept entry has a key and a text.
        if (it.key().isEmpty() || it.value().isEmpty())
            std::abort();
        const bool byText = keyedByText.contains(it.key());
        written += byText ? QByteArray() : "msgctxt " + quoted(it.key()) + '\n';
        written += "msgid " + quoted(byText ? it.key() : QStringLiteral("English")) + '\n';
        written += "msgstr " + quoted(it.value()) + "\n\n";
    }
    for (const QString& key : keyedByText)
        if (!entries.contains(key))
            std::abort();

    QSet<QString> keyedByTextAgain;
    if (parsePo(written, &keyedByTextAgain) != entries || keyedByTextAgain != keyedByText)
        std::abort();
    return 0;
}
