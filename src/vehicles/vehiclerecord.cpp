/*
 * Holds the rules and statements for a vehicle's record: whether it may be saved, its highest
 * odometer reading, the lists of records that belong to it, and its deletion. Most of this hangs
 * on the IDNAME, which the dependent tables store as VEHICLEID.
 */
#include "vehicles/vehiclerecord.h"

#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/connection.h"
#include "data/constraintrefusal.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"
#include "vehicles/vehiclesdatasets.h"

namespace vehiclerecord {

namespace {

// The lists the vehicle's tabs work on.
constexpr const DatasetDefinition* kRecordLists[] = {
    &vehicles::tblAccessory, &vehicles::tblReminder,      &vehicles::tblPicture,
    &vehicles::tblLicense,   &vehicles::tblWarranty,      &vehicles::tblInsurance,
    &vehicles::tblEmission,  &vehicles::tblSpecification,
};

} // namespace

// The IDNAME is the key other records store and some statements quote, so
// neither kind of quote may appear in it.
std::optional<SaveRefusal> saveRefusal(const QString& idName, const QString& fuelType1) {
    // The order decides which message the user gets: with both name and fuel type empty, only the
    // missing name is reported.
    if (idName.isEmpty())
        return SaveRefusal::MissingName;
    if (fuelType1.isEmpty())
        return SaveRefusal::MissingFuelType;
    if (idName.contains(QLatin1Char('\'')) || idName.contains(QLatin1Char('"')))
        return SaveRefusal::IllegalCharacter;
    return std::nullopt;
}

RefusalMessage refusalMessage(SaveRefusal refusal) {
    switch (refusal) {
    case SaveRefusal::MissingName:
        return {"msg_1", "msg_39"};
    case SaveRefusal::MissingFuelType:
        return {"msg_122", "msg_134"};
    case SaveRefusal::IllegalCharacter:
        return {"msg_1", "msg_259"};
    }
    return {"msg_1", "msg_39"};
}

std::optional<double> highestReading(Connection& connection, const QString& vehicle) {
    Statement st = connection.prepare(
        QStringLiteral("SELECT MAX(ODOMETER) FROM ODOREADING WHERE VEHICLEID=?"));
    st.bind(1, Value(vehicle));
    // MAX over no rows still returns one row, holding NULL, so the NULL test is what detects a
    // vehicle without readings. The caller can thus tell "no reading" from a reading of 0.
    if (!st.step() || st.value(0).isNull())
        return std::nullopt;
    return st.value(0).toDouble(0);
}

std::span<const DatasetDefinition* const> vehicleRecordLists() {
    return kRecordLists;
}

// A table name cannot be bound as a parameter, so it is joined in from the dataset definition; the
// vehicle's name stays a bound value.
QString vehicleRecordsSql(const DatasetDefinition& records) {
    return QStringLiteral("SELECT * FROM ") + QLatin1String(records.table) +
           QStringLiteral(" WHERE VEHICLEID=:vehicle");
}

// Removes the tire configuration and then the vehicle in one transaction, so a refused deletion
// does not lose the configuration.
void deleteVehicle(Connection& connection, std::int64_t id, const QString& idName) {
    Transaction transaction(connection);
    Statement config =
        connection.prepare(QStringLiteral("DELETE FROM TIRECONFIG WHERE VEHICLEID=?"));
    config.bind(1, Value(idName));
    config.step();
    // Both ID and IDNAME must match, so a vehicle renamed in the meantime is not deleted. IS also
    // matches a NULL name, which = would not.
    Statement vehicle =
        connection.prepare(QStringLiteral("DELETE FROM VEHICLE WHERE ID=? AND IDNAME IS ?"));
    vehicle.bind(1, Value(id));
    vehicle.bind(2, Value(idName));
    try {
        vehicle.step();
    } catch (const ESQLDatabaseError& error) {
        // Records that still name the vehicle keep it: the user is told which.
        const auto column = [&idName](const QString& name) {
            // Only the IDNAME is known here, so any other column asked for gets an empty value.
            return name.compare(QLatin1String("IDNAME"), Qt::CaseInsensitive) == 0 ? Value(idName)
                                                                                   : Value();
        };
        if (auto refusal =
                refusalOfWrite(connection, error, QStringLiteral("VEHICLE"), true, column))
            throw *refusal;
        throw;
    }
    // No deleted row means the vehicle was changed or removed since it was read. The throw skips
    // the commit, and the count has to be read before another statement changes it.
    if (connection.changes() != 1)
        throw ERecordChanged(QStringLiteral("VEHICLE"));
    transaction.commit();
}

} // namespace vehiclerecord
