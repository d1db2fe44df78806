#pragma once

#include "core/formatsettings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

class Connection;

// The list loaders: each record page fills its lookup combo boxes under its
// loader's name. What a combo box offers is written on its form's line (an
// Offer); readOffers() reads every source with its own query over the whole
// table, so a filter that a page left on its shared dataset never narrows the
// items offered elsewhere.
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

    friend bool operator==(const Source&, const Source&) = default;
};

// What a lookup combo box offers: its source, in stored or alphabetical order.
struct Offer {
    Source source;
    bool sorted = false; // items in alphabetical order instead of stored order
};

// The role columns (DRIVER, DEALER ...) of the flags a People or Partners
// source names; none for other sources.
std::vector<const char*> roleColumns(const Source& source);

// What a loader reads besides the tables.
struct LoaderContext {
    QString vehicle;          // IDNAME of the current vehicle (fuel types)
    QString site;             // NAME of the chosen site; empty: no site chosen
    FormatSettings formats{}; // writes the start date of open trips
};

// The items of each offer, in the order given, read now: each source with
// its own query over the whole table, read once however many combo boxes
// offer it. Database errors pass through.
std::vector<QStringList> readOffers(Connection& db, std::span<const Offer> offers,
                                    const LoaderContext& ctx);

} // namespace listloaders

// The sources a lookup line names: offers::list(17), offers::people(Driver).
namespace offers {
using listloaders::Source;
using listloaders::SourceKind;
using namespace listloaders; // the role flags

constexpr Source list(int type) {
    return {SourceKind::List, type, 0};
}
constexpr Source people(std::uint8_t roles = AnyPerson) {
    return {SourceKind::People, 0, roles};
}
constexpr Source partners(std::uint8_t roles = AnyPartner) {
    return {SourceKind::Partners, 0, roles};
}
inline constexpr Source sites{SourceKind::Sites, 0, 0};
inline constexpr Source vehicles{SourceKind::Vehicles, 0, 0};
inline constexpr Source openTrips{SourceKind::OpenTrips, 0, 0};
inline constexpr Source fuelTypes{SourceKind::VehicleFuelTypes, 0, 0};
} // namespace offers
