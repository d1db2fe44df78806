// What the fuzz targets of the export-file readers share: the formats come
// from the input's first bytes, the rest is the file. Reading never crashes,
// rows keep rising line numbers, a file written back with every field quoted
// reads as the same rows, and each record converts or fails with
// EConvertError.
#pragma once

#include "core/exceptions.h"
#include "core/importformats.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <vector>

namespace importfuzz {

// Rows delivered before a parser error are thrown away too, so a refused text looks the same as
// one without rows.
inline std::vector<ImportRow> read(const QString& text, QChar separator) {
    std::vector<ImportRow> rows;
    try {
        readDelimited(text, separator, [&](ImportRow row) { rows.push_back(std::move(row)); });
    } catch (const EParserError&) {
        return {};
    }
    return rows;
}

// Inner quotes are doubled: a"b becomes "a""b". The cell is copied because replace changes it in
// place.
inline QString quoted(const std::vector<ImportRow>& rows, QChar separator) {
    QString text;
    for (const ImportRow& row : rows) {
        QStringList fields;
        for (QString cell : row.cells)
            fields << QLatin1Char('"') + cell.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                          QLatin1Char('"');
        text += fields.join(separator) + QLatin1Char('\n');
    }
    return text;
}

// The separator of the first kind is used to read the text for all three, so a caller should pass
// kinds that share it.
inline void run(const std::uint8_t* data, std::size_t size, const ImportKind (&kinds)[3]) {
    static const char* const dateFormats[] = {
        "yyyy.mm.dd", "dd.mm.yyyy", "d/m/yy",   "dd/mm/yyyy", "dd-mmm-yy",  "d-mmmm-yyyy",
        "mm/dd/yy",   "mmm-dd-yy",  "yy/mm/dd", "yyyy-mm-dd", "dd-mm-yyyy", ""};
    static const char* const separators[] = {".", "-", "/", ""};
    static const char* const decimals[] = {",", ".", ""};
    // Braces evaluate left to right, so the order of the three picks is fixed. FuzzedDataProvider
    // draws them from the end of the input, and the bytes left in front become the file.
    FuzzedDataProvider in(data, size);
    const SourceFormats source{QString::fromLatin1(in.PickValueInArray(dateFormats)),
                               QString::fromLatin1(in.PickValueInArray(separators)),
                               QString::fromLatin1(in.PickValueInArray(decimals))};
    const std::vector<std::uint8_t> rest = in.ConsumeRemainingBytes<std::uint8_t>();
    const QString text = decodeImportText(
        QByteArrayView(reinterpret_cast<const char*>(rest.data()), qsizetype(rest.size())));
    const QChar separator = importFormat(kinds[0]).separator;

    std::vector<ImportRow> rows = read(text, separator);
    int last = 0;
    for (const ImportRow& row : rows) {
        if (row.line <= last || row.cells.isEmpty())
            std::abort();
        last = row.line;
    }
    // If the quoted text were refused, read would return no rows and the size test would catch it.
    const std::vector<ImportRow> again = read(quoted(rows, separator), separator);
    if (again.size() != rows.size())
        std::abort();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (again[i].cells != rows[i].cells)
            std::abort();
    }

    const FormatSettings fs = readingFormats(source, FormatSettings{});
    // A fixed day keeps a run repeatable, so a saved input behaves the same whenever it is
    // replayed.
    const QDate today(2026, 3, 10);
    for (const ImportKind kind : kinds) {
        // Each kind gets its own copy, so blanks removed for one kind do not affect the next.
        std::vector<ImportRow> loaded = rows;
        removeBlanks(kind, loaded);
        qsizetype columns = 0;
        for (const ImportRow& row : loaded)
            columns = std::max(columns, row.cells.size());
        checkImportRows(kind, loaded, static_cast<int>(columns), fs, today);
        for (const ImportRow& row : loaded) {
            // Only EConvertError is an accepted refusal; another exception leaves the target and
            // ends the run as a crash.
            try {
                convertRecord(kind, row, fs, today);
            } catch (const EConvertError&) {
            }
        }
    }
}

} // namespace importfuzz
