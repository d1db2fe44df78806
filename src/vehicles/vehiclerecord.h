#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

class Connection;
struct DatasetDefinition;

// The rules of the vehicle record that need no window: the Save checks, the
// vehicle's own odometer, the lists of records that belong to one vehicle
// and the delete of a vehicle.
namespace vehiclerecord {

// Why a vehicle cannot be saved, in the order the checks run.
enum class SaveRefusal {
    MissingName,      // IDNAME is empty
    MissingFuelType,  // FUELTYPE1 is empty: the fuel module needs it
    IllegalCharacter, // IDNAME contains ' or "
};

// The first check a vehicle with this IDNAME and fuel type #1 fails.
std::optional<SaveRefusal> saveRefusal(const QString& idName, const QString& fuelType1);

// The message of a refusal: its caption and text ids of the text table.
struct RefusalMessage {
    const char* captionId;
    const char* textId;
};
RefusalMessage refusalMessage(SaveRefusal refusal);

// The vehicle's highest odometer reading; none while it has no reading.
std::optional<double> highestReading(Connection& connection, const QString& vehicle);

// The lists of records that belong to one vehicle, in the order the Vehicle
// page opens them.
std::span<const DatasetDefinition* const> vehicleRecordLists();
// The statement reading one vehicle's rows of the list's table; the
// vehicle's IDNAME is bound to :vehicle.
QString vehicleRecordsSql(const DatasetDefinition& records);

// Deletes a stored vehicle (its ID and IDNAME as read) with its wheel
// configuration, in one transaction: the configuration row is part of the
// vehicle, every other record of the vehicle keeps it from being deleted (the
// foreign keys refuse). A vehicle another user changed or deleted meanwhile
// gives EDatabaseError and nothing is deleted.
void deleteVehicle(Connection& connection, std::int64_t id, const QString& idName);

} // namespace vehiclerecord
