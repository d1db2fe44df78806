#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Text in the Windows-1252 code page as Unicode. The five byte values the
// code page leaves unassigned become U+FFFD.
QString fromWindows1252(const QByteArray& bytes);

// Comma-separated text as rows of cells, with the usual double-quote quoting:
// a quoted field may hold commas, line breaks and doubled quotes (""). Rows
// end at LF or CR LF outside quotes; a last line without a line break is a
// row too, an empty last line is not. Each cell is decoded from
// Windows-1252. Rows keep the number of cells they have, up to
// `maxColumns` (0: no limit): cells past it are dropped, so a line of
// nothing but commas cannot make a grid of millions of columns.
std::vector<QStringList> parseCsv1252(const QByteArray& bytes, int maxColumns = 0);

// The most columns a downloaded table is shown with (the maker's files have
// a dozen), and the most lines it may have: a grid of more rows would take
// long to fill and be of no use.
inline constexpr int kDownloadedColumns = 64;
inline constexpr int kDownloadedLines = 10000;

// The first line of `bytes` (up to LF, a trailing CR dropped), decoded from
// Windows-1252.
QString firstLine1252(const QByteArray& bytes);

// What a downloaded table's first line tells: the expected header, a web
// page (an error page of the server) or anything else, read as data.
enum class CsvHeader { Expected, WebPage, Other };
CsvHeader csvHeaderKind(const QString& firstLine, const QString& expected);
