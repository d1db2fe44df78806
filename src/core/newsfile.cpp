/*
 * Hands the news table's header, field count and limits to readDownloadedTable.
 */
#include "core/newsfile.h"

#include "core/csvtext.h"

TableRead readNewsFile(const QByteArray& bytes) {
    return readDownloadedTable(
        bytes, {QStringLiteral("id,sub,date"), kNewsFields, kNewsFileBytes, kDownloadedLines});
}
