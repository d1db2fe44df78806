#pragma once

#include "core/formatsettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "core/reporttemplate.h"

class Dataset;
class TextTable;

// The rules of a travel order that need no window: its two calculators and
// what its printout puts into the memos of the travelorder.lrf template.
namespace travelorder {

// The distance of odometer `from` to odometer `to` (to minus from), as
// FloatToStr writes it; "0" when either is empty. A text that is not a
// number throws EConvertError.
QString distanceText(const QString& from, const QString& to, const FormatSettings& fs);

// The sum of the cost texts that are not empty; 0 when all are empty. A
// text that is not a number throws EConvertError.
double totalCost(const QStringList& costs, const FormatSettings& fs);

// The company the printout names: the settings' company name, address and
// tax number, decoded.
struct Company {
    QString name, address, taxId;
};

// A column of the printed order as its text form (empty for NULL), and
// whether the order is closed.
using ColumnText = std::function<QString(const char* column)>;

// The current row of `order` as the printout shows it: each column's text
// form (empty for NULL; numbers by FloatToStr, dates in the short date
// format, the amounts of moneyColumns() by `moneyPattern`, the DefaultDecimal
// setting, when one is given), and its columns as placeholder values.
ColumnText columnTexts(const Dataset& order, const FormatSettings& fs,
                       const QString& moneyPattern = {});
report::Values rowValues(const Dataset& order, const FormatSettings& fs,
                         const QString& moneyPattern = {});

// The columns that hold amounts of money: the cost lines and their total.
const QStringList& moneyColumns();

// The printout's own captions in the language in force: a memo MemoN whose
// caption the text table gives as travelorder_N gets it. Memos without an
// entry keep the template's text.
void translateLabels(report::Template& layout, const TextTable& texts);

// The memos the printout empties before it fills them.
QStringList clearedMemos();

// Each memo of the template and the text it gets, in the order they are set.
std::vector<std::pair<QString, QString>> memoTexts(const ColumnText& column, bool closed,
                                                   const Company& company);

// Empties the memos of clearedMemos() and sets those of memoTexts(). Throws
// EPropertyError when the template lacks one of them; nothing of the
// template is changed then.
void fillTemplate(report::Template& layout, const ColumnText& column, bool closed,
                  const Company& company);

} // namespace travelorder
