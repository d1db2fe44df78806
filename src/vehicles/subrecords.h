#pragma once

#include "base/listloaders.h"
#include "ui/datasetmodel.h"

#include <QString>

#include <optional>
#include <span>

class MainIni;
struct DatasetDefinition;
struct GridColourRule;

// The records kept per vehicle on tabs of the Vehicle page: insurance
// policies, licences, warranties, data sheet lines and emission test
// certificates. All five are edited the same way; this table says where each
// kind differs (its dataset, controls, required fields, when New may
// begin, the list loader), so one page class serves them all.
namespace subrecords {

enum class Kind { Insurance, Licence, Warranty, DataSheet, Emission };

// How a field is edited on the tab.
enum class ControlType { Text, Memo, Check, Lookup, Date };

struct Control {
    const char* name;    // object name (dbvehicleinsurer)
    const char* caption; // label beside it ("Insurer/Agent")
    ControlType type;
    const char* field; // column of the kind's table
    // A lookup's items and its "+" button (nullptr: none).
    listloaders::Source offers = {};
    const char* plus = nullptr;
};

// When New may begin a record.
enum class NewGate {
    StoredVehicle, // only while the vehicle of the page is stored (its ID > 0)
    NotCreating,   // whenever no creation is under way, also without a vehicle;
                   // Save then refuses the record until a vehicle is chosen
};

struct KindDef {
    Kind kind;
    const char* page;                 // object name of the tab's page (tsInsurance)
    const char* tabCaption;           // "Insurance"
    const DatasetDefinition* dataset; // the data module's dataset (vehicles::tblLicense)
    // New, Save, Delete, Cancel and Refresh, in this order.
    const char* buttons[5];
    const char* grid;
    // Inner tabs "Details" (the controls) and "History" (the grid); nullptr:
    // the controls above the grid.
    const char* detailTabs;
    std::span<const ColumnTitle> gridColumns; // the grid's fields and their titles
    // Yellow while a record is created; required at Save in this order.
    std::span<const char* const> keyControls;
    // Set to the empty text by New.
    std::span<const char* const> keyColumns;
    std::span<const Control> controls;
    NewGate newGate;
    const char* loader;      // list loader of the tab's combo boxes; nullptr: none
    const char* editHandler; // the edit-state handler's name
    const char* gridHandler; // the row selection's name
    // New warns (msg_36) when the vehicle of the page is missing.
    bool warnNoVehicleAtNew;
    // Refresh selects the row again after restoring the vehicle.
    bool refreshSelectsRow;
    // New leaves Delete enabled.
    bool deleteOnAtNew = false;
    // How the grid colours its rows.
    const GridColourRule* colourRule = nullptr;
};

std::span<const KindDef> kinds();
const KindDef& kindDef(Kind kind);

// The kind's rows of one vehicle, the vehicle bound as :vehicle.
QString vehicleRowsSql(const KindDef& def);

// The note of a policy made from the company's insurance settings.
inline constexpr const char* kCompanyPolicyNote = "automatically added from vehicle insurance";

// A policy described by the company's insurance settings.
struct CompanyPolicy {
    QString insurer;
    QString company;
    QString reference; // the policy number between two "*"
    QString address;   // address " - " city
    QString coverage;
};

// None when the company or the policy number setting is empty.
std::optional<CompanyPolicy> companyPolicy(const MainIni& ini);

} // namespace subrecords
