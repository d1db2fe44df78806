#pragma once

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "core/numberformat.h"
#include "ui/widgets/named.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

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
    grid->addWidget(new QLabel(QString::fromUtf8(caption), parent), row, column);
    grid->addWidget(e, row, column + 1);
    return e;
}

inline double number(const QLineEdit* e, const AppContext& app) {
    return StrToFloat(e->text(), app.formats);
}

inline QString decimal(const AppContext& app, double value) {
    return FormatFloat(app.ini.get(keys::DefaultDecimal), value, app.formats);
}

inline bool given(const QLineEdit* e) {
    return !e->text().isEmpty();
}

} // namespace calcform
