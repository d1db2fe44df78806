#pragma once

#include "core/formatsettings.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <span>

class Connection;

// The list loaders: one per record page, each filling the lookup combo boxes
// of its page. What a loader fills is described as data below (combo box name
// and where its items come from); runLoader() reads every source with its own
// query over the whole table, so a filter that a page left on its shared
// dataset never narrows the items offered elsewhere.
namespace listloaders {

// Role flags of PEOPLE. Several flags offer a person who has any of them,
// once. No flag offers every active person.
enum PeopleRole : std::uint8_t {
    AnyPerson = 0,
    Driver = 1,
    Technician = 2,
    Employee = 4,
    Purchaser = 8,
};

// Role flags of PARTNER, as for people.
enum PartnerRole : std::uint8_t {
    AnyPartner = 0,
    Dealer = 1,
    Garage = 2,
    Manufacturer = 4,
    Customer = 8,
    PetrolStation = 16,
    TripPartner = 32,
};

enum class SourceKind : std::uint8_t {
    List,      // the active values of LIST type `listType`
    People,    // active FULLNAMEs having one of `roles` (PeopleRole)
    Partners,  // active partner NAMEs having one of `roles` (PartnerRole)
    Sites,     // active site NAMEs
    Vehicles,  // active IDNAMEs on the chosen site, without a site, or all when none is chosen
    OpenTrips, // TRIPID-NAME-DATEFROM of every trip not closed
    VehicleFuelTypes, // FUELTYPE1, then FUELTYPE2 of the current vehicle, the non-empty ones
};

struct Source {
    SourceKind kind = SourceKind::List;
    int listType = 0;       // SourceKind::List only
    std::uint8_t roles = 0; // People and Partners only
};

struct ComboFill {
    const char* combo = ""; // the object name of the combo box
    Source source;
    bool sorted = false; // items in alphabetical order instead of stored order
};

struct LoaderDef {
    const char* name = ""; // "LoadFuelLists" ...
    std::span<const ComboFill> combos;
};

// Every loader, in the order of the record pages.
std::span<const LoaderDef> allLoaders();
// The loader of that name (exact spelling), or null.
const LoaderDef* findLoader(QStringView name);

// What a loader reads besides the tables.
struct LoaderContext {
    QString vehicle;          // IDNAME of the current vehicle (fuel types)
    QString site;             // NAME of the chosen site; empty: no site chosen
    FormatSettings formats{}; // writes the start date of open trips
};

// Combo box name -> its items. Every combo box of the loader is present, an
// empty list included.
using LoaderItems = QMap<QString, QStringList>;

// The items of every combo box of the named loader, read now. Throws
// EInvalidOperation for an unknown loader name; database errors pass through.
LoaderItems runLoader(Connection& db, const QString& loaderName, const LoaderContext& ctx);

} // namespace listloaders
