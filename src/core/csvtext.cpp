/*
 * Turns Windows-1252 CSV bytes into rows of text and tells by a first line what kind of content
 * was received. parseCsv1252 looks for quotes, commas and line ends in the raw bytes and decodes a
 * cell once it is complete, which works because the encoding has one byte per character.
 * firstLine1252 fetches the line that csvHeaderKind can judge, without parsing the rest.
 */
#include "core/csvtext.h"

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the unassigned values.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed; the cast brings the byte into 0..255 before it is compared and used
        // as an index.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0) {
            const char16_t u = kHigh[b - 0x80];
            // An unassigned value becomes the replacement character, so the text keeps one
            // character per byte.
            text.append(QChar(u ? u : char16_t(0xFFFD)));
        } else {
            // Outside that range Windows-1252 and Unicode have the same values.
            text.append(QChar(char16_t(b)));
        }
    }
    return text;
}

std::vector<QStringList> parseCsv1252(const QByteArray& bytes, int maxColumns) {
    std::vector<QStringList> rows;
    QStringList row;
    QByteArray cell;
    bool quoted = false;     // inside a quoted field
    bool rowStarted = false; // the current row has at least one character
    const qsizetype n = bytes.size();
    const auto endCell = [&] {
        // Cells past maxColumns are dropped, yet the buffer is cleared for the next one; 0 or less
        // means no limit.
        if (maxColumns <= 0 || row.size() < maxColumns)
            row << fromWindows1252(cell);
        cell.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote stands for one: "a""b" reads as a"b. A single one ends the
                // quoting.
                if (i + 1 < n && bytes[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            rowStarted = true;
        } else if (c == ',') {
            endCell();
            rowStarted = true;
        } else if (c == '\n' || c == '\r') {
            // A CR LF pair is one line end; unskipped, the LF would add a row of its own, as a
            // blank line does.
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            endCell();
            rows.push_back(row);
            row.clear();
            rowStarted = false;
        } else {
            cell += c;
            rowStarted = true;
        }
    }
    // Takes in a last row without a line end. After a final line end nothing is pending and no
    // extra row appears.
    if (rowStarted || quoted) {
        endCell();
        rows.push_back(row);
    }
    return rows;
}

QString firstLine1252(const QByteArray& bytes) {
    QByteArray line = bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    return fromWindows1252(line);
}

CsvHeader csvHeaderKind(const QString& firstLine, const QString& expected) {
    // The expected header may stand anywhere in the line, so text before or after it does no harm.
    // It is tested before the web page mark and wins over it.
    if (firstLine.contains(expected))
        return CsvHeader::Expected;
    if (firstLine.contains(QLatin1String("!DOCTYPE"), Qt::CaseInsensitive))
        return CsvHeader::WebPage;
    return CsvHeader::Other;
}
