#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

class Connection;
class TextTable;

// The "+" buttons beside the lookup combo boxes of the record pages: each
// adds a value to the list, or a person, partner or site to the table, that
// its combo box offers, without leaving the page. The buttons are data: a
// record page places the button of every combo box it holds.

enum class QuickAddTarget : std::uint8_t {
    List,    // a new active value of LIST, under the list's number
    People,  // a new active person (FULLNAME) with the button's role flags
    Partner, // a new active partner (NAME) with the button's role flags
    Site,    // a new active site (NAME)
};

struct QuickAddButton {
    const char* button; // btnadd7
    const char* combo;  // dbvehiclefueltype1: the combo box it stands beside
    QuickAddTarget target;
    int list = 0;                        // List: the list number written into TYPE
    std::vector<const char*> flags;      // People, Partner: role flags set besides ACTIVE
    const char* loader = "";             // the list loader that refills the page's combo boxes
    const char* sharedHandler = nullptr; // the handler name when buttons share one
    bool leftOfCombo = false;            // stands left of its combo box
    bool plusCaption = false;            // shows "+" instead of the glyph
};

// Every button: 70 list buttons, then 43 person and partner buttons, then
// the Movement page's two site buttons.
std::span<const QuickAddButton> quickAddButtons();
const QuickAddButton* findQuickAddButton(QStringView button);
// The click handler's name ("btnadd1Click"; the Fleet page's buttons share
// "btnadd110Click"): errors are reported under it.
QString quickAddHandler(const QuickAddButton& button);

// Who adds and when, for the stamps of people, partners and sites.
struct QuickAddStamp {
    QString user;
    QDateTime now;
};

// Writes the button's new row with `value` exactly as typed, in a
// transaction of its own: on any failure (a value that stands already, a
// locked file) nothing is written and the error is thrown. A list value
// already standing in a list (one value, one list) is refused with ERefused
// db_16 naming the value and that list's caption from `texts`. Returns the
// new row's ID.
std::int64_t quickAdd(Connection& db, const QuickAddButton& button, const QString& value,
                      const QuickAddStamp& stamp, const TextTable& texts);
