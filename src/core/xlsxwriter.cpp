/*
 * Writes SheetCell rows to an .xlsx workbook through libxlsxwriter. The constructor opens the
 * workbook on a temporary file and registers the three formats, appendRow hands each cell to the
 * library, and save closes the workbook, reads the finished file back and passes its bytes to
 * replaceFile for the real path. workbook_ also records the state: save sets it to null, after
 * which both appendRow and save refuse to run.
 */
#include "core/xlsxwriter.h"

#include "core/cnumbers.h"
#include "core/exceptions.h"
#include "core/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <xlsxwriter.h>

#include <cerrno>

namespace {

// Turns a library error code into an exception.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw EInOutError(QString::fromUtf8(lxw_strerror(error)));
}

// Cuts to the same limit as the .xls writer, counted in UTF-16 units. A surrogate pair split by
// the cut is dropped whole, as half of one has no valid UTF-8 form.
QString cellText(const QString& text) {
    QString cut = text.left(XlsWriter::kMaxTextLength);
    if (cut.size() < text.size() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

} // namespace

XlsxWriter::XlsxWriter(const SheetFormats& formats)
    : temporary_(QDir::tempPath() + QStringLiteral("/rodavo-XXXXXX.xlsx")) {
    if (!temporary_.open())
        throw EInOutError(QStringLiteral("Cannot create a temporary file: ") +
                          temporary_.errorString());
    // Only the name is needed from here on: the library opens the file itself.
    temporary_.close();
    workbook_ = workbook_new(QFile::encodeName(temporary_.fileName()).constData());
    if (!workbook_)
        throw EInOutError(QStringLiteral("Cannot create the workbook"));
    worksheet_ = workbook_add_worksheet(workbook_, "Sheet");
    // The formats belong to the workbook and are freed with it, so these pointers must not be used
    // after save().
    const auto format = [this](const QString& code) {
        lxw_format* f = workbook_add_format(workbook_);
        format_set_num_format(f, code.toUtf8().constData());
        return f;
    };
    date_ = format(formats.date);
    dateTime_ = format(formats.dateTime);
    time_ = format(formats.time);
}

// Frees a workbook that was never saved; after save() the pointer is null, since the library has
// already freed it.
XlsxWriter::~XlsxWriter() {
    if (workbook_)
        lxw_workbook_free(workbook_);
}

void XlsxWriter::appendRow(const std::vector<SheetCell>& cells) {
    if (!workbook_)
        throw EInvalidOperation(QStringLiteral("The workbook is already saved"));
    if (rows_ >= kMaxRows)
        throw EInOutError(QStringLiteral("A worksheet holds at most %1 rows").arg(kMaxRows));
    if (cells.size() > static_cast<std::size_t>(kMaxColumns))
        throw EInOutError(QStringLiteral("A worksheet holds at most %1 columns, not %2")
                              .arg(kMaxColumns)
                              .arg(cells.size()));
    const auto row = static_cast<lxw_row_t>(rows_);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const SheetCell& cell = cells[c];
        const auto col = static_cast<lxw_col_t>(c);
        switch (cell.type) {
        case SheetCell::Type::Empty:
            break;
        case SheetCell::Type::Number:
            check(worksheet_write_number(worksheet_, row, col, cell.number, nullptr));
            break;
        case SheetCell::Type::Date:
            // To the library a date is a plain serial number; only the format makes it show as
            // one.
            check(worksheet_write_number(worksheet_, row, col, cell.number, date_));
            break;
        case SheetCell::Type::DateTime:
            check(worksheet_write_number(worksheet_, row, col, cell.number, dateTime_));
            break;
        case SheetCell::Type::Time:
            check(worksheet_write_number(worksheet_, row, col, cell.number, time_));
            break;
        case SheetCell::Type::Boolean:
            check(worksheet_write_boolean(worksheet_, row, col, cell.number != 0, nullptr));
            break;
        case SheetCell::Type::Text:
            if (!cell.text.isEmpty())
                check(worksheet_write_string(worksheet_, row, col,
                                             cellText(cell.text).toUtf8().constData(), nullptr));
            break;
        }
    }
    ++rows_;
}

void XlsxWriter::save(const QString& path) {
    if (!workbook_)
        throw EInvalidOperation(QStringLiteral("The workbook is already saved"));
    // The library writes the sheet's XML here, its numbers with printf: a
    // comma from the desktop's locale would make the file unreadable.
    // It frees the workbook whatever the outcome.
    errno = 0;
    // The scope covers just the closing call, so number formatting is back to normal before any
    // message is built.
    const lxw_error closed = [this] {
        const CNumbersScope numbers;
        return workbook_close(workbook_);
    }();
    // Copied at once, before later calls can change errno.
    const int systemError = errno;
    // Cleared before anything below can throw, or the destructor would free the workbook a second
    // time.
    workbook_ = nullptr;
    const auto fail = [&path](const QString& why) {
        return EInOutError(QStringLiteral("Cannot write the file \"%1\": %2").arg(path, why));
    };
    if (closed != LXW_NO_ERROR) {
        // The library writes into a temporary file beside the system's
        // others: a full disk there is told as such.
        const QString why = QString::fromUtf8(lxw_strerror(closed));
        if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG ||
            systemError == EIO)
            throwWriteFailure(path, QFileInfo(temporary_.fileName()).absolutePath(), systemError,
                              why);
        throw fail(why);
    }

    QFile built(temporary_.fileName());
    if (!built.open(QIODevice::ReadOnly))
        throw fail(built.errorString());
    const QByteArray bytes = built.readAll();
    // A short read without an error is refused too, so an incomplete workbook never reaches
    // `path`.
    if (built.error() != QFileDevice::NoError || bytes.size() != built.size())
        throw fail(built.errorString());
    replaceFile(path, bytes);
}
