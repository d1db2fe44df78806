#pragma once

#include "core/xlswriter.h"
#include "data/value.h"

#include <QString>
#include <QStringList>


class Dataset;
class ErrorReport;
class TextTable;
struct FormatSettings;
struct Platform;

// The file an export writes to for the name chosen in the save dialog: the
// name as it is when it ends in ".xls" or ".xlsx" (letter case counts), else
// the name with ".xls" appended.
QString exportFileName(const QString& chosen);

// Excel's number-format code for a date or time format written in Pascal
// tokens (core/dateformat.h), with fs's separators in place of "/" and ":".
QString excelDateFormat(const QString& pascalFormat, const FormatSettings& fs);
// The formats of exported dates: the short date, the short date with the
// long time, and the long time.
SheetFormats sheetFormats(const FormatSettings& fs);

// The cell a stored value becomes, by its column's kind: NULL an empty cell;
// INTEGER and DOUBLE a number; BOOLEAN a boolean; DATE a date; DATETIME a
// time when it has no date, a date when it has no time of day, else a date
// and time; VARCHAR, TEXT and BLOB text (bytes read as UTF-8). A value the
// kind does not fit (text in a number column, a date before 1900-03-01 or
// not in the stored form) is written as it is stored.
SheetCell exportCell(const Value& value, FieldKind kind);

// Writes the visible rows of `dataset`, in their shown order, as one
// worksheet "Sheet" to `path`: a heading row of the column names, then one
// row per record. `columns` names the columns in their order; empty means
// every column. A name ending in ".xlsx" gives an Office Open XML workbook,
// any other an Excel 97 (BIFF8) one. The file appears only when complete.
//
// The dataset must be open. It is moved to its first record before the rows
// are read and rests on its last one afterwards, so its scroll hooks run as
// for a user's moves. While a record is being typed (edit or insert state)
// it is not moved and the file holds the rows as they are stored: the record
// being typed stays as it is, unsaved, and is not written.
void exportDataset(Dataset& dataset, const QStringList& columns, const QString& path,
                   const FormatSettings& formats);

// The procedure behind every list's "Export" button: the save dialog, the
// file name, the overwrite question (msg_125/msg_126), the export, and the
// message msg_124 when it is done. A cancelled dialog or the answer No ends
// it without writing. Any error is reported through ShowError under the
// handler's name, and no message of success follows.
class SpreadsheetExport {
public:
    SpreadsheetExport(const TextTable& texts, const FormatSettings& formats,
                      const Platform& platform, ErrorReport& report);

    // `calledBy` is the button's handler ("btnExport2Click"); `columns` as
    // for exportDataset().
    void run(const char* calledBy, Dataset& dataset, const QStringList& columns = {});

private:
    const TextTable& texts_;
    const FormatSettings& formats_;
    const Platform& platform_;
    ErrorReport& report_;
};
