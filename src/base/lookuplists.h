#pragma once

#include "data/dataset.h"

#include <QString>
#include <QStringList>

class Connection;
class TextTable;

// The lookup lists: 49 short, user-maintained value lists kept together in
// the table LIST. A row's TYPE is the number of its list as decimal text
// ("1" to "49", compared as text); its VALUE is unique over all lists, since
// the records store the value itself; only ACTIVE rows are offered.
namespace lookuplists {

inline constexpr int ListTypeCount = 49;

// "1" .. "49". Throws ERangeError for a number outside 1..ListTypeCount.
QString typeText(int type);

// The list's name in the current language (text-table entry list_N).
QString caption(const TextTable& texts, int type);
// The names of lists 1 to 49, in that order: entry N at position N - 1.
QStringList captions(const TextTable& texts);

// A filter of tblList that lets through the rows of one list, with its
// description for display ("TYPE='44'").
struct TypeFilter {
    Dataset::Filter filter;
    QString description;
};
TypeFilter typeFilter(int type);

// The active values of one list in stored order.
QStringList activeValues(Connection& db, int type);
// Whether the list holds the value (active or not).
bool containsValue(Connection& db, int type, const QString& value);

} // namespace lookuplists
