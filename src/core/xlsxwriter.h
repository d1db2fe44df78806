#pragma once

#include "core/xlswriter.h"

#include <QString>
#include <QTemporaryFile>

#include <vector>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

// A workbook in the Office Open XML format (.xlsx, written by libxlsxwriter)
// with one worksheet named "Sheet", filled row by row from the top. Cells
// are the same as XlsWriter's; a text longer than XlsWriter::kMaxTextLength
// is cut to that length, and a text ends at a NUL character.
//
// The library builds the workbook in a private temporary file; save()
// places it under its name.
class XlsxWriter {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    // Throws EInOutError when the temporary workbook cannot be made.
    explicit XlsxWriter(const SheetFormats& formats = {});
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Adds the next row. A row past kMaxRows, or one with more than
    // kMaxColumns cells, throws EInOutError and leaves the sheet as it was.
    void appendRow(const std::vector<SheetCell>& cells);
    int rowCount() const { return rows_; }

    // Writes the workbook to `path`; once only, the writer is done after it.
    // The file appears (or replaces an existing one) only once it is
    // complete; on failure EInOutError is thrown and an earlier file of that
    // name stays as it was.
    void save(const QString& path);

private:
    QTemporaryFile temporary_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* worksheet_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    lxw_format* time_ = nullptr;
    int rows_ = 0;
};
