/*
 * Constant rules that tell the grids of the vehicle pages how to sort and colour their rows. Each
 * rule names its grid and, where row data decides the colour, the dataset and the columns to look
 * at. Being inline, a rule is one object across the program, so the table of sub-record kinds can
 * keep its address.
 */
#pragma once

#include "data/moduledatasets.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "vehicles/vehiclesdatasets.h"

// How the grids of the Vehicle and Odometer pages sort on a title click and
// colour their rows.
inline constexpr GridSortRule kVehicleSort{"DBGrid3", "Vehicle", &moduledata::tblVehicle, false};
inline constexpr GridColourRule kVehicleColours{
    "DBGrid3", &moduledata::tblVehicle, GridColourKind::PaletteA, OpenWhen::FlagSet, "ACTIVE",
    "RENEWAL", "NEXTINSPECTION"};
inline constexpr GridSortRule kOdometerSort{"DBGrid14", "Odometer", &vehicles::tblOdo, true};
// With SelectedRowOnly no column is consulted, so the dataset is null and the flag and date
// columns are left out.
inline constexpr GridColourRule kOdometerColours{"DBGrid14", nullptr,
                                                 GridColourKind::SelectedRowOnly};
// The vehicle's payments, accessories and pictures.
inline constexpr GridColourRule kPaymentColours{"DBGrid22", nullptr,
                                                GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kAccessoryColours{"DBGrid25", nullptr,
                                                  GridColourKind::SelectedRowOnly};
inline constexpr GridColourRule kPictureColours{"DBGrid47", nullptr,
                                                GridColourKind::SelectedRowOnly};
// The vehicle's insurances, licenses, warranties, specifications and emissions.
inline constexpr GridColourRule kInsuranceColours{
    "DBGrid56", &vehicles::tblInsurance, GridColourKind::PaletteB, OpenWhen::FlagSet, "ACTIVE",
    "DUEDATE"};
// A licence counts as open while ACTIVE is set, and EXPDATE is its one date column.
inline constexpr GridColourRule kLicenseColours{
    "DBGrid48", &vehicles::tblLicense, GridColourKind::PaletteB, OpenWhen::FlagSet, "ACTIVE",
    "EXPDATE"};
// Open here means CLOSED is clear. The null fills the place where kVehicleColours has its second
// date, NEXTINSPECTION; without it EXPODO, an odometer reading, would slip into that place.
inline constexpr GridColourRule kWarrantyColours{"DBGrid51",
                                                 &vehicles::tblWarranty,
                                                 GridColourKind::PaletteB,
                                                 OpenWhen::FlagClear,
                                                 "CLOSED",
                                                 "EXPDATE",
                                                 nullptr,
                                                 "EXPODO"};
inline constexpr GridColourRule kSpecificationColours{"DBGrid62", nullptr,
                                                      GridColourKind::SelectedRowOnly};
// Although emission records have ACTIVE and DUEDATE columns, neither affects the colours of this
// grid.
inline constexpr GridColourRule kEmissionColours{"DBGrid61", nullptr,
                                                 GridColourKind::SelectedRowOnly};
