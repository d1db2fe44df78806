/*
 * Narrows record lists or reads them again, and moves to their ends. applyThreeWayFilter picks one
 * helper by scope; the helper joins a flag test with a vehicle or site test into one predicate and
 * builds a text stating the same condition. Both go to the dataset through replaceFilter. The
 * vehicle scope's All choice is the exception: reopenForVehicle runs a new statement instead.
 * Predicates hold copies of flag, vehicle and site, so they stay valid after the call that made
 * them.
 */
#include "ui/listfilters.h"

#include "core/exceptions.h"
#include "data/dataset.h"
#include "data/dbmodule.h"
#include "data/moduledatasets.h"

namespace {

// Any number but zero counts as set, so 1 and -1 both pass.
bool flagOf(const Row& row, const QString& flag) {
    return row.value(flag).toDouble(0) != 0;
}

// A NULL key matches no vehicle, not even the empty one.
bool vehicleIs(const Row& row, const QString& vehicle) {
    const Value value = row.value(u"VEHICLEID");
    return !value.isNull() && value.toString() == vehicle;
}

// With site A, rows holding A or nothing pass and B fails. An empty `site` would leave only the
// rows without one, so applySiteScope handles that case before it gets here.
bool siteIsOrEmpty(const Row& row, const QString& site) {
    const QString value = row.value(u"SITE").toString();
    return value == site || value.isEmpty();
}

// Doubles inner quotes: O'Hara becomes 'O''Hara'. The result serves filter descriptions only; the
// SQL statement gets its vehicle as a bound parameter.
QString quotedLiteral(const QString& text) {
    QString literal = text;
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + literal + QLatin1Char('\'');
}

// Replaces the in-memory filter. The predicate runs over the loaded rows at
// once; if it fails there the dataset is left unfiltered.
void replaceFilter(Dataset& dataset, Dataset::Filter filter, QString description) {
    try {
        dataset.setFilter(std::move(filter), std::move(description));
    } catch (...) {
        dataset.clearFilter();
        throw;
    }
}

// The flag alone or negated; the description is its expression.
std::pair<Dataset::Filter, QString> flagFilter(const QString& flag, bool wanted) {
    // Comparing with `wanted` serves both choices: for CLOSED with `wanted` false, a row holding 0
    // gives false == false and passes, under the text "not CLOSED".
    return {[flag, wanted](const Row& row) { return flagOf(row, flag) == wanted; },
            wanted ? flag : QLatin1String("not ") + flag};
}

void reopenForVehicle(Tdbmodule& dm, Dataset& dataset, const QString& sql, const QString& vehicle) {
    // A filter can outlast closing, so the old one goes first; otherwise a former flag choice
    // would still hide rows of the new result.
    dataset.clearFilter();
    dataset.close();
    dataset.setSql(sql, {{QStringLiteral(":vehicle"), Value(vehicle)}});
    dataset.open(dm.connection());
}

void applyVehicleScope(Tdbmodule& dm, Dataset& dataset, const ThreeWayFilter& f,
                       FilterChoice choice, const QString& vehicle) {
    const QString table = QString::fromLatin1(f.dataset->table);
    if (choice == FilterChoice::All) {
        reopenForVehicle(dm, dataset,
                         QLatin1String("SELECT * FROM \"") + table +
                             QLatin1String("\" WHERE \"VEHICLEID\" = :vehicle"),
                         vehicle);
        return;
    }
    // Works on the rows already loaded, which need not be this vehicle's, so the predicate tests
    // the vehicle as well as the flag.
    auto [byFlag, description] = flagFilter(f.flag, choice == FilterChoice::Flagged);
    replaceFilter(
        dataset,
        [byFlag = byFlag, vehicle](const Row& row) {
            return byFlag(row) && vehicleIs(row, vehicle);
        },
        description + QLatin1String(" and VEHICLEID=") + quotedLiteral(vehicle));
}

void applySiteScope(Dataset& dataset, const ThreeWayFilter& f, FilterChoice choice,
                    const QString& site) {
    const QString siteText =
        QLatin1String("SITE=") + quotedLiteral(site) + QLatin1String(" or SITE=''");
    if (choice == FilterChoice::All) {
        if (site.isEmpty())
            dataset.clearFilter();
        else
            replaceFilter(
                dataset, [site](const Row& row) { return siteIsOrEmpty(row, site); }, siteText);
        return;
    }
    auto [byFlag, description] = flagFilter(f.flag, choice == FilterChoice::Flagged);
    if (site.isEmpty()) {
        replaceFilter(dataset, std::move(byFlag), std::move(description));
        return;
    }
    // The brackets keep the text true to the predicate, as in CLOSED and (SITE='A' or SITE='');
    // without them "and" would bind first and rows without a site would seem to pass whatever
    // their flag.
    replaceFilter(
        dataset,
        [byFlag = byFlag, site](const Row& row) { return byFlag(row) && siteIsOrEmpty(row, site); },
        description + QLatin1String(" and (") + siteText + QLatin1Char(')'));
}

void applyFlagOnly(Dataset& dataset, const ThreeWayFilter& f, FilterChoice choice) {
    if (choice == FilterChoice::All) {
        dataset.clearFilter();
        return;
    }
    auto [byFlag, description] = flagFilter(f.flag, choice == FilterChoice::Flagged);
    replaceFilter(dataset, std::move(byFlag), std::move(description));
}

} // namespace

void applyThreeWayFilter(Tdbmodule& dm, const ThreeWayFilter& filter, FilterChoice choice,
                         const FilterContext& context) {
    // `filter.dataset` is dereferenced untested, so it must point to a definition.
    Dataset& dataset = dm.dataset(*filter.dataset);
    switch (filter.scope) {
    case FilterScope::Vehicle:
        return applyVehicleScope(dm, dataset, filter, choice, context.vehicle);
    case FilterScope::Site:
        return applySiteScope(dataset, filter, choice, context.site);
    case FilterScope::None:
        return applyFlagOnly(dataset, filter, choice);
    }
}

void onlyActiveLicenseChange(Tdbmodule& dm, Dataset& licences, bool onlyActive) {
    const Dataset& vehicles = dm.dataset(moduledata::tblVehicle);
    // The name is copied now, so moving to another vehicle needs a new call. With no current row
    // it is empty, and a licence whose VEHICLEID is NULL still fails the test.
    const QString vehicle =
        vehicles.isOpen() && !vehicles.isEmpty() ? vehicles.value(u"IDNAME").toString() : QString();
    const QString vehicleText = QLatin1String("VEHICLEID=") + quotedLiteral(vehicle);
    if (onlyActive) {
        replaceFilter(
            licences,
            [vehicle](const Row& row) {
                return flagOf(row, QStringLiteral("ACTIVE")) && vehicleIs(row, vehicle);
            },
            QLatin1String("ACTIVE and ") + vehicleText);
    } else {
        replaceFilter(
            licences, [vehicle](const Row& row) { return vehicleIs(row, vehicle); }, vehicleText);
    }
}

void navigate(Dataset& dataset, NavigationMove move) {
    if (!dataset.isOpen())
        return;
    if (move == NavigationMove::First)
        dataset.first();
    else
        dataset.last();
}
