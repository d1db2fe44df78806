#include "core/downloadedtable.h"

#include "core/csvtext.h"

#include <algorithm>

namespace {

// Walks the records as the table's reader splits them and holds each to
// `fields` fields; the line of the record at fault is told.
DownloadVerdict recordsVerdict(const QByteArray& bytes, int fields) {
    int line = 1;         // the line of the byte at hand
    int recordLine = 1;   // the line the record at hand began on
    int count = 1;        // its fields so far
    bool started = false; // it has a character (an empty line is no record)
    bool quoted = false;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && bytes[i + 1] == '"')
                    ++i;
                else
                    quoted = false;
            } else if (c == '\n') {
                ++line;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            started = true;
        } else if (c == ',') {
            ++count;
            started = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            if (started && count != fields)
                return {DownloadFault::NotTheFormat, recordLine};
            ++line;
            recordLine = line;
            count = 1;
            started = false;
        } else {
            started = true;
        }
    }
    if (quoted || (started && count < fields))
        return {DownloadFault::CutShort, recordLine};
    if (started && count > fields)
        return {DownloadFault::NotTheFormat, recordLine};
    return {};
}

} // namespace

TableRead readDownloadedTable(const QByteArray& bytes, const TableFormat& format) {
    TableRead read;
    // The line to blame is the first past the limit.
    if (bytes.size() > format.maxBytes) {
        read.verdict = {DownloadFault::TooLarge,
                        static_cast<int>(lineCount(bytes.left(format.maxBytes)))};
        return read;
    }
    if (lineCount(bytes) > format.maxLines) {
        read.verdict = {DownloadFault::TooLarge, static_cast<int>(format.maxLines + 1)};
        return read;
    }
    switch (csvHeaderKind(firstLine1252(bytes), format.header)) {
    case CsvHeader::WebPage:
        read.verdict = {DownloadFault::WebPage, 1};
        return read;
    case CsvHeader::Other:
        read.verdict = {DownloadFault::NotTheFormat, 1};
        return read;
    case CsvHeader::Expected:
        break;
    }
    if (const int line = firstLineNotText(bytes)) {
        read.verdict = {DownloadFault::NotTheFormat, line};
        return read;
    }
    read.verdict = recordsVerdict(bytes, format.fields);
    if (!read.verdict.ok())
        return read;
    read.rows = parseCsv1252(bytes);
    // Empty lines were passed over: they hold no record.
    std::erase_if(read.rows,
                  [](const QStringList& row) { return row.size() == 1 && row.front().isEmpty(); });
    return read;
}
