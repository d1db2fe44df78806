/*
 * Reads the choices for a page's combo boxes from the database. readOffers walks the offers in
 * order, fetches each distinct source through read(), and returns one list per offer in that same
 * order. read() picks the reader by the source's kind and hands it the roles, site, vehicle or
 * date formats it needs. The role tables serve both the SQL conditions and roleColumns, so the two
 * always name the same columns.
 */
#include "base/listloaders.h"

#include "base/lookuplists.h"
#include "core/dateformat.h"
#include "data/connection.h"

#include <QDate>

#include <algorithm>
#include <utility>

namespace listloaders {
namespace {

// Flag bit -> its BOOLEAN column; the only column names that enter the SQL.
struct RoleColumn {
    // Tested with & against a source's roles, so one source can ask for several roles at once.
    std::uint8_t bit;
    const char* column;
};
constexpr RoleColumn peopleRoleColumns[] = {
    {Driver, "DRIVER"},
    {Technician, "TECHNICIAN"},
    {Employee, "EMPLOYEE"},
    {Purchaser, "PURCHASER"},
};
constexpr RoleColumn partnerRoleColumns[] = {
    {Dealer, "DEALER"},
    {Garage, "GARAGE"},
    {Manufacturer, "MANUFACTURER"},
    {Customer, "CUSTOMER"},
    {PetrolStation, "PETROLSTATION"},
    {TripPartner, "TRIP"},
};

// " AND (A OR B)" for the flags set in `roles`; empty for none.
QString roleCondition(std::uint8_t roles, std::span<const RoleColumn> columns) {
    // Driver and Employee together give " AND (DRIVER OR EMPLOYEE)": a row needs only one of the
    // roles.
    QStringList terms;
    for (const RoleColumn& c : columns)
        if (roles & c.bit)
            terms << QString::fromLatin1(c.column);
    // With no role asked for, the query keeps just its ACTIVE test; an empty "AND ()" would be a
    // syntax error.
    if (terms.isEmpty())
        return {};
    // AND binds tighter than OR, so without the parentheses an inactive row holding the second
    // role would be listed too.
    return QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QStringList column0(Statement& st) {
    QStringList items;
    while (st.step())
        items << st.value(0).toString();
    return items;
}

QStringList readPeople(Connection& db, std::uint8_t roles) {
    Statement st =
        db.prepare(QStringLiteral("SELECT FULLNAME FROM PEOPLE WHERE ACTIVE") +
                   roleCondition(roles, peopleRoleColumns) + QStringLiteral(" ORDER BY ID"));
    return column0(st);
}

QStringList readPartners(Connection& db, std::uint8_t roles) {
    Statement st =
        db.prepare(QStringLiteral("SELECT NAME FROM PARTNER WHERE ACTIVE") +
                   roleCondition(roles, partnerRoleColumns) + QStringLiteral(" ORDER BY ID"));
    return column0(st);
}

QStringList readSites(Connection& db) {
    Statement st = db.prepare(QStringLiteral("SELECT NAME FROM SITE WHERE ACTIVE ORDER BY ID"));
    return column0(st);
}

QStringList readVehicles(Connection& db, const QString& site) {
    // ?1 stands twice but is one parameter, so a single bind fills both. An empty site lists the
    // active vehicles of all sites; a given site lists its own vehicles and those with no SITE.
    Statement st =
        db.prepare(QStringLiteral("SELECT IDNAME FROM VEHICLE WHERE ACTIVE AND (?1 = '' OR "
                                  "IFNULL(SITE, '') = '' OR SITE = ?1) ORDER BY ID"));
    st.bind(1, Value(site));
    return column0(st);
}

QStringList readOpenTrips(Connection& db, const FormatSettings& formats) {
    // IS NOT TRUE also keeps trips whose CLOSED is NULL, which a plain NOT CLOSED would drop.
    Statement st = db.prepare(QStringLiteral(
        "SELECT TRIPID, NAME, DATEFROM FROM TRIP WHERE CLOSED IS NOT TRUE ORDER BY ID"));
    QStringList items;
    while (st.step()) {
        const QString stored = st.value(2).toString();
        const QDate date = QDate::fromString(stored, Qt::ISODate);
        // A stored text that doesn't parse as an ISO date is shown as it stands, so the trip stays
        // in the list.
        const QString dateText = date.isValid() ? DateToStr(date, formats) : stored;
        // Trip 7 named Alps becomes "7-Alps-" followed by its date text.
        items << st.value(0).toString() + QLatin1Char('-') + st.value(1).toString() +
                     QLatin1Char('-') + dateText;
    }
    return items;
}

QStringList readFuelTypes(Connection& db, const QString& vehicle) {
    Statement st =
        db.prepare(QStringLiteral("SELECT FUELTYPE1, FUELTYPE2 FROM VEHICLE WHERE IDNAME = ?"));
    st.bind(1, Value(vehicle));
    QStringList items;
    // An unknown vehicle gives no row and so an empty list.
    if (st.step())
        for (int column = 0; column < 2; ++column) {
            const QString fuel = st.value(column).toString();
            // A vehicle with one fuel type gets one entry, not a blank second one; FUELTYPE1 comes
            // first when both are set.
            if (!fuel.isEmpty())
                items << fuel;
        }
    return items;
}

QStringList read(Connection& db, const Source& source, const LoaderContext& ctx) {
    switch (source.kind) {
    case SourceKind::List:
        return lookuplists::activeValues(db, source.listType);
    case SourceKind::People:
        return readPeople(db, source.roles);
    case SourceKind::Partners:
        return readPartners(db, source.roles);
    case SourceKind::Sites:
        return readSites(db);
    case SourceKind::Vehicles:
        return readVehicles(db, ctx.site);
    case SourceKind::OpenTrips:
        return readOpenTrips(db, ctx.formats);
    case SourceKind::VehicleFuelTypes:
        return readFuelTypes(db, ctx.vehicle);
    }
    return {};
}

} // namespace

std::vector<const char*> roleColumns(const Source& source) {
    // Stays empty for the other kinds, so they yield no names even if role bits are set.
    std::span<const RoleColumn> columns;
    if (source.kind == SourceKind::People)
        columns = peopleRoleColumns;
    else if (source.kind == SourceKind::Partners)
        columns = partnerRoleColumns;
    std::vector<const char*> names;
    for (const RoleColumn& c : columns)
        if (source.roles & c.bit)
            names.push_back(c.column);
    return names;
}

std::vector<QStringList> readOffers(Connection& db, std::span<const Offer> offers,
                                    const LoaderContext& ctx) {
    // Combo boxes of one page often share a source: read each source once.
    std::vector<std::pair<Source, QStringList>> fetched;
    std::vector<QStringList> items;
    items.reserve(offers.size());
    for (const Offer& offer : offers) {
        // A linear search by Source equality; whether an offer is sorted plays no part, so sorted
        // and unsorted offers share one read.
        auto it = std::find_if(fetched.begin(), fetched.end(),
                               [&](const auto& done) { return done.first == offer.source; });
        // insert may reallocate the vector, so its returned iterator replaces the old one.
        if (it == fetched.end())
            it = fetched.insert(fetched.end(), {offer.source, read(db, offer.source, ctx)});
        // A copy, because the fetched list must keep its order for later offers: from "b", "A" a
        // sorted offer gets "A", "b", while an unsorted one after it still gets "b", "A".
        QStringList values = it->second;
        if (offer.sorted)
            std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
                // Texts differing only in case compare as equal here, and the stable sort leaves
                // them in the order they were read.
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            });
        items.push_back(std::move(values));
    }
    return items;
}

} // namespace listloaders
