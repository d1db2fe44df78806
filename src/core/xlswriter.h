#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>

#include <cstdint>
#include <vector>

// The typed content of one worksheet cell, as both workbook writers take it.
struct SheetCell {
    enum class Type : std::uint8_t {
        Empty,
        Number,
        Text,
        Boolean,
        Date,     // shown with the date format
        DateTime, // shown with the date-and-time format
        Time,     // shown with the time format
    };

    Type type = Type::Empty;
    // Number: the value; Boolean: 0 or 1; Date, DateTime, Time: the serial
    // day number (days since 1899-12-30, the time of day as the fraction).
    double number = 0;
    QString text;

    static SheetCell fromNumber(double value) { return {Type::Number, value, {}}; }
    // An empty text is an empty cell, as spreadsheets keep it.
    static SheetCell fromText(const QString& value) {
        return value.isEmpty() ? SheetCell{} : SheetCell{Type::Text, 0, value};
    }
    static SheetCell fromBoolean(bool value) { return {Type::Boolean, value ? 1.0 : 0.0, {}}; }
    static SheetCell fromDate(const QDate& date);
    static SheetCell fromDateTime(const QDate& date, const QTime& time);
    static SheetCell fromTime(const QTime& time);
};

// Days since 1899-12-30: the serial date of the 1900 date system, right for
// every date from 1900-03-01 on (the system counts a 29 February 1900).
double serialDate(const QDate& date);

// The number formats (Excel's format codes) of the date, date-and-time and
// time cells.
struct SheetFormats {
    QString date = QStringLiteral("dd/mm/yyyy");
    QString dateTime = QStringLiteral("dd/mm/yyyy hh:mm:ss");
    QString time = QStringLiteral("hh:mm:ss");
};

// A workbook in the Excel 97 format (BIFF8 records in an OLE2 compound file)
// with one worksheet named "Sheet", filled row by row from the top.
//
// Texts go to the shared string table (one copy of each), stored as 8-bit
// characters when every character is below U+0100, else as UTF-16; a text
// longer than kMaxTextLength is cut to that length (the most a cell holds).
// The workbook stays in memory until save(). The compound file extends its
// allocation table through DIFAT sectors, so the file size is bounded only by
// the sheet's rows and columns.
class XlsWriter {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxTextLength = 32767;

    explicit XlsWriter(SheetFormats formats = {});

    // Adds the next row. A row past kMaxRows, or one with more than
    // kMaxColumns cells, throws EInOutError and leaves the sheet as it was.
    void appendRow(const std::vector<SheetCell>& cells);
    int rowCount() const { return rows_; }

    // Writes the workbook to `path`. The file appears (or replaces an
    // existing one) only once it is complete; on failure EInOutError is
    // thrown and an earlier file of that name stays as it was.
    void save(const QString& path) const;

private:
    std::uint32_t sharedString(const QString& text);
    QByteArray globals() const;
    QByteArray sheetHead() const;

    SheetFormats formats_;
    QByteArray cells_; // the cell records of the sheet, in row order
    std::vector<QString> strings_;
    QHash<QString, std::uint32_t> stringIndex_;
    std::uint32_t stringRefs_ = 0;
    int rows_ = 0;
    int columns_ = 0; // the widest row's cell count
};
