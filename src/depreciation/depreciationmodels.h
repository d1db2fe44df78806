#pragma once

#include "core/depreciation.h"

#include <QString>
#include <QStringList>

#include <optional>

class Connection;
class QDateTime;

// The depreciation models stored in DEPRECIATION: per model name 20 rows,
// one rate per year of the vehicle's life; each name is also a value of the
// "Depreciation Model" lookup list.
namespace depreciationmodels {

// The list type of the model names.
inline constexpr char kListType[] = "29";

// The model names, in the order of their first row.
QStringList names(Connection& db);

// The 20 rates of the model; a year without a row has rate 0.
depreciation::Rates rates(Connection& db, const QString& model);

// The first of the model's first `years` years (at most 20) whose rate is
// no share a year can lose: below 0 or above 1 (100 %). None when every
// rate of those years is one.
std::optional<int> incorrectRateYear(const depreciation::Rates& rates, int years);

// A new model: its list value and 20 rows of rate 0 stamped with `user` and
// `now`, all or nothing. Throws when the name is taken (a list value is
// unique) or the database refuses a row.
void create(Connection& db, const QString& name, const QString& user, const QDateTime& now);

} // namespace depreciationmodels
