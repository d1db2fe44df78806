#pragma once

// The small fleet the window tests that walk many pages write: one van
// (VAN-1, plate AB-100, a Van on Diesel driven by Ann Driver) with the list
// values and the person it names, and two fill-ups of it. Each is a script
// for WindowFixture::exec; a test adds the rows of its own pages.
namespace vanfleet {

inline constexpr const char* kVan =
    "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Van', 1), ('4', 'Diesel', 1);"
    "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann Driver', 1);"
    "INSERT INTO VEHICLE (IDNAME, PLATE, ACTIVE, TYPE, DRIVER, FUELTYPE1) VALUES "
    "('VAN-1', 'AB-100', 1, 'Van', 'Ann Driver', 'Diesel');";

inline constexpr const char* kFillUps =
    "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FUELTYPE) VALUES "
    "('VAN-1', '2026-01-05', 500, 20, 'Diesel'), ('VAN-1', '2026-02-05', 900, 25, 'Diesel');";

} // namespace vanfleet
