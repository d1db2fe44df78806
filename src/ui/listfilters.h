#pragma once

#include "data/datasetdefinition.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

class Dataset;
class Tdbmodule;

// The filters beside the record lists and their First / Last buttons. A
// filter either reads the page's rows again with a new statement, or lets
// through only some of the rows already loaded (a predicate on the dataset
// with a description for display). Nothing here writes to the database.
//
// Flags holding NULL count as false, a NULL SITE counts as empty, and a row
// whose VEHICLEID is NULL belongs to no vehicle, not even to the empty one.
// Nothing here catches: failures go to the calling handler.

// What a three-way filter's rows are limited to besides its flag.
enum class FilterScope : std::uint8_t {
    Vehicle, // the current vehicle's rows; All reads them again
    Site,    // the current site's rows and those without a site
    None,    // the flag alone
};

enum class FilterChoice : std::uint8_t {
    All,
    Flagged,   // the flag is true: closed, active, in use
    Unflagged, // the flag is false: open, inactive, not in use
};

// What a page's three filter radio buttons work on: its dataset (whose
// table the vehicle's rows are read from) and the flag its second and third
// button test.
struct ThreeWayFilter {
    const DatasetDefinition* dataset;
    QString flag;
    FilterScope scope;
};

struct FilterContext {
    QString vehicle; // the current vehicle's IDNAME; empty when none
    QString site;    // the Main page's chosen site NAME; empty when none
};

// Applies a choice to the filter's dataset. On a closed dataset the flagged
// and unflagged choices are kept and take effect when it opens; All of the
// vehicle scope opens it. A failure leaves the in-memory filter off.
void applyThreeWayFilter(Tdbmodule& dm, const ThreeWayFilter& filter, FilterChoice choice,
                         const FilterContext& context);

// "Only active licenses": the licences of the Vehicle page's current row
// (its IDNAME; none when tblVehicle has no current row or is closed), only
// the active ones when checked, as a filter of `licences`. The page then
// runs its row selection.
void onlyActiveLicenseChange(Tdbmodule& dm, Dataset& licences, bool onlyActive);

// The First and Last buttons (a page declares its own).
enum class NavigationMove : std::uint8_t { First, Last };

// Moves to the first or last row in the current order and filter; an
// unposted edit is ended first. A closed dataset, like an empty one, does not
// move.
void navigate(Dataset& dataset, NavigationMove move);
