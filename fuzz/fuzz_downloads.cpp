// What a server answers, read as news, online data and an update
// description: any bytes are refused or read, never a crash; a table read
// whole holds the header and records of its width only, and its verdict
// names a line of the answer.
#include "core/newsfile.h"
#include "core/onlinedata.h"
#include "core/updateinfo.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkTable(const TableRead& read, const QByteArray& bytes, qsizetype fields) {
    if (read.verdict.ok()) {
        if (read.rows.empty())
            std::abort();
        for (const QStringList& row : read.rows)
            if (row.size() != fields)
                std::abort();
    } else if (!read.rows.empty() || read.verdict.line < 0 ||
               read.verdict.line > bytes.count('\n') + bytes.count('\r') + 2) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkTable(readNewsFile(bytes), bytes, kNewsFields);
    const TableRead online = readOnlineDataFile(bytes);
    checkTable(online, bytes, online.rows.empty() ? 0 : online.rows.front().size());
    (void)readUpdateDescription(bytes);
    return 0;
}
