#pragma once

#include <QByteArray>
#include <QStringList>

#include <vector>

// The text of reminder.txt, the due-item list the reminder e-mail carries as
// its body and its attachment. Each row is one line of the due-item list as
// its grid holds it: column 0 (the fixed, empty one) and the nine columns
// Record ID, Module, Vehicle, Person, Name, Due date, Due odometer, Cost,
// Quantity; a short row counts its missing cells as empty.
//
// A line is columns 1 to 9 joined with "," (no quoting, so empty cells give
// adjacent commas); the lines are sorted as text, case-sensitively, a line
// equal to one already kept is dropped, and each line ends with CR LF. The
// result is UTF-8 without a byte-order mark; no rows give an empty file.
QStringList reminderFileLines(const std::vector<QStringList>& rows);
QByteArray reminderFileText(const std::vector<QStringList>& rows);
