#pragma once

#include "core/downloadcheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A comma-separated table a server publishes (news, online data): text in
// Windows-1252 with the usual double-quote quoting, a header line first,
// then one record per line, each with as many fields as the format has.
struct TableFormat {
    QString header; // what the header line holds ("id,sub,date")
    int fields = 0; // the fields of every record, the header's included
    qint64 maxBytes = 0;
    qint64 maxLines = 0;
};

struct TableRead {
    DownloadVerdict verdict;
    // The header first, then the records; empty unless the verdict is ok.
    std::vector<QStringList> rows;
};

// Reads `bytes` as a table of `format`. Refused, with the line to blame:
// past the limits (TooLarge); a web page (WebPage); empty, a byte no text
// has, a first line without the header, or a record of another number of
// fields (NotTheFormat); a last record that ends inside quotes or before its
// last field with no line break after it (CutShort: the answer stopped
// there). Empty lines between records are passed over; a last record
// without a line break is taken when it is whole.
TableRead readDownloadedTable(const QByteArray& bytes, const TableFormat& format);
