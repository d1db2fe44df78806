#pragma once

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "ui/fieldcaption.h"
#include "ui/widgets/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

// What the calculator sheets share: a captioned edit on a row of a grid,
// numbers read in the program's format and results written by the decimal
// pattern (DefaultDecimal, read at each calculation).
namespace calcform {

inline QLineEdit* edit(QGridLayout* grid, int row, const char* name, const char* caption,
                       bool result = false, int column = 0) {
    auto* parent = grid->parentWidget();
    auto* e = named<QLineEdit>(parent, name);
    if (result)
        e->setEnabled(false);
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(e);
    grid->addWidget(label, row, column);
    grid->addWidget(e, row, column + 1);
    return e;
}

// The edit's number; an empty edit or a text that is no number is refused
// with a plain message naming the edit (see typed::number).
inline double number(const QLineEdit* e, const AppContext& app) {
    return typed::number(fieldCaption(e), e->text(), app.formats);
}

// A number the calculation divides by: it must lie above 0.
inline double positive(const QLineEdit* e, const AppContext& app) {
    return typed::above(fieldCaption(e), number(e, app), 0, app.formats);
}

inline QDate date(const QLineEdit* e, const AppContext& app) {
    return typed::date(fieldCaption(e), e->text(), app.formats, app.clock().today(),
                       app.texts.text("date_1"));
}

// A result as shown; a result that is no number is refused (typed::result).
inline QString decimal(const AppContext& app, double value) {
    return FormatFloat(app.ini.get(keys::DefaultDecimal), typed::result(value), app.formats);
}

inline bool given(const QLineEdit* e) {
    return !e->text().isEmpty();
}

// Runs a calculation's handler. Every input is read before any result is
// written; when the calculation is refused (an input the user must mend,
// told in a plain message) or fails, `clear` empties its results, so no
// result stands beside inputs it was not worked out from.
inline void run(AppContext& app, const char* handler, const std::function<void()>& body,
                const std::function<void()>& clear) {
    // The calculations work on the numbers typed: one that overflows or
    // divides by 0 is the user's to mend, told in plain words.
    const auto calculated = [&] {
        try {
            body();
        } catch (const EMathError&) {
            throw typed::noResult();
        }
    };
    if (!guarded(app.report, handler, calculated))
        guarded(app.report, handler, clear);
}

inline void clear(std::initializer_list<QLineEdit*> results) {
    for (QLineEdit* e : results)
        e->clear();
}

} // namespace calcform
