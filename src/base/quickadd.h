#pragma once

#include "base/listloaders.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

class Connection;
class TextTable;

// The "+" buttons beside the lookup combo boxes of the record pages: each
// adds a value to the list, or a person, partner or site to the table, that
// its combo box offers, without leaving the page. A button is written on its
// combo box's line of the form, with what it adds.

struct QuickAddButton {
    const char* button = ""; // btnadd7
    const char* combo = "";  // dbvehiclefueltype1: the combo box it stands beside
    // What it adds: a value of the list, or a person, partner (with the
    // source's role flags set besides ACTIVE) or site.
    listloaders::Source adds;
    const char* sharedHandler = nullptr; // the handler name when buttons share one
    bool leftOfCombo = false;            // stands left of its combo box
    bool plusCaption = false;            // shows "+" instead of the glyph
};

// Whether a source names something a button can add: a list, people,
// partners or sites.
bool addable(const listloaders::Source& source);

// The click handler's name ("btnadd1Click"; the Fleet page's buttons share
// "btnadd110Click"): errors are reported under it.
QString quickAddHandler(const QuickAddButton& button);

// The table a button adds its row to: LIST, PEOPLE, PARTNER or SITE.
QString quickAddTable(const QuickAddButton& button);

// Who adds and when, for the stamps of people, partners and sites.
struct QuickAddStamp {
    QString user;
    QDateTime now;
};

// Writes the button's new row with `value` exactly as typed, in a
// transaction of its own: on any failure (a value that stands already, a
// locked file) nothing is written and the error is thrown. A list value
// already standing in a list (one value, one list) is refused with ERefused
// db_16 naming the value and that list's caption from `texts`. A value kept
// but not active, which no combo box offers, is refused as such: a list
// value with db_31 (the value and its list), a person, partner or site with
// db_33 (the name). Returns the new row's ID.
std::int64_t quickAdd(Connection& db, const QuickAddButton& button, const QString& value,
                      const QuickAddStamp& stamp, const TextTable& texts);
