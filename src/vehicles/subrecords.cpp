#include "vehicles/subrecords.h"

#include "base/mainini.h"
#include "base/settingskeys.h"
#include "vehicles/vehiclegrids.h"

#include <array>

namespace subrecords {

namespace {

using enum ControlType;

constexpr const char* insuranceGrid[] = {"ID",      "COMPANY", "REFERENCE", "FREQUENCY",
                                         "PAYMENT", "DUEDATE", "ACTIVE"};
constexpr const char* insuranceKeys[] = {"dbvehicleinsurancecompany",
                                         "dbvehicleinsurancereference"};
constexpr const char* insuranceKeyColumns[] = {"COMPANY", "REFERENCE"};
constexpr Control insuranceControls[] = {
    {"dbvehicleinsurer", "Insurer/Agent", Text, "INSURER"},
    {"dbvehicleinsurancecompany", "Company", Text, "COMPANY"},
    {"dbvehicleinsurancereference", "Reference no./Policy no.", Text, "REFERENCE"},
    {"dbvehicleinsurancedate", "Insurance date", Date, "INSDATE"},
    {"dbvehicleinsuranceduedate", "Due date", Date, "DUEDATE"},
    {"dbvehicleinsurancefrequency", "Payments frequency (days)", Text, "FREQUENCY"},
    {"dbvehicleinsuranceamount", "Amount of payments", Text, "PAYMENT"},
    {"dbvehicleinsurancecompany1", "Address", Text, "ADDRESS"},
    {"dbvehicleinsuranceamount1", "Coverage limits", Text, "COVERAGE"},
    {"dbvehicleinsurancenote", "Note", Memo, "NOTE"},
    {"cbVehicleInsuranceActive", "Active", Check, "ACTIVE"},
};

constexpr const char* licenceGrid[] = {"ID",     "NAME",  "DATE",    "TYPE",  "STATE",
                                       "COUNTY", "PRICE", "EXPDATE", "ACTIVE"};
constexpr const char* licenceKeys[] = {"dblicensename"};
constexpr const char* nameColumn[] = {"NAME"};
constexpr Control licenceControls[] = {
    {"dblicensename", "Name", Text, "NAME"},
    {"dblicenseodometer", "Odometer", Text, "ODOMETER"},
    {"dblicensedate", "Application Date", Date, "DATE"},
    {"dblicensetype", "Type", Lookup, "TYPE"},
    {"dblicensestate", "State", Text, "STATE"},
    {"dblicensecounty", "County", Text, "COUNTY"},
    {"dblicenseprice", "Price", Text, "PRICE"},
    {"dblicenseexpdate", "Expiration Date", Date, "EXPDATE"},
    {"dblicenseresponsible", "Responsible", Lookup, "RESPONSIBLE"},
    {"dblicenseactive", "Active", Check, "ACTIVE"},
};

constexpr const char* warrantyGrid[] = {"ID",     "NAME", "TYPE",  "EXPDATE",
                                        "EXPODO", "ITEM", "CLOSED"};
constexpr const char* warrantyKeys[] = {"dbwarrantyname"};
constexpr Control warrantyControls[] = {
    {"dbwarrantyname", "Name", Text, "NAME"},
    {"dbwarrantytype", "Type", Lookup, "TYPE"},
    {"dbwarrantyitem", "Item", Text, "ITEM"},
    {"dbwarrantyexpdate", "Expiration Date", Date, "EXPDATE"},
    {"dbwarrantyexpodo", "Expiration Odometer", Text, "EXPODO"},
    {"dbwarrantynote", "Note", Memo, "NOTE"},
    {"dbwarrantyclosed", "Closed", Check, "CLOSED"},
};

constexpr const char* dataSheetGrid[] = {"ID", "DESCRIPTION", "VALUE"};
constexpr const char* dataSheetKeys[] = {"dbvehiclespecdescription", "dbvehiclespecvalue"};
constexpr const char* dataSheetKeyColumns[] = {"DESCRIPTION", "VALUE"};
constexpr Control dataSheetControls[] = {
    {"dbvehiclespecdescription", "Description", Text, "DESCRIPTION"},
    {"dbvehiclespecvalue", "Value", Text, "VALUE"},
    {"dbvehicleinsurancenote1", "Note", Memo, "NOTE"},
};

constexpr const char* emissionGrid[] = {"ID", "DATE", "DUEDATE", "CERTNO", "PASSED", "ACTIVE"};
constexpr const char* emissionKeys[] = {"dbemissioncertno"};
constexpr const char* emissionKeyColumns[] = {"CERTNO"};
constexpr Control emissionControls[] = {
    {"dbemissioncertno", "Certification No.", Text, "CERTNO"},
    {"dbemissiondate", "Inspection Date", Date, "DATE"},
    {"dbemissioninspby", "Inspected by.", Text, "INSPECTEDBY"},
    {"dbemissionfee", "Fee", Text, "FEE"},
    {"dbemissionduedate", "Valid Thru", Date, "DUEDATE"},
    {"dbemissionpassed", "Passed", Check, "PASSED"},
    {"dbemissionnote", "Note", Memo, "NOTE"},
    {"dbemissionactive", "Active", Check, "ACTIVE"},
};

constexpr std::array<KindDef, 5> table{{
    {.kind = Kind::Insurance,
     .page = "tsInsurance",
     .tabCaption = "Insurance",
     .table = "INSURANCE",
     .dataset = "tblInsurance",
     .buttons = {"btnNewInsurance", "btnSaveInsurance", "btnDeleteInsurance", "btnCancelInsurance",
                 "btnRefreshInsurance"},
     .grid = "DBGrid56",
     .gridNumber = 56,
     .detailTabs = nullptr,
     .gridFields = insuranceGrid,
     .keyControls = insuranceKeys,
     .keyColumns = insuranceKeyColumns,
     .controls = insuranceControls,
     .newGate = NewGate::StoredVehicle,
     .loader = nullptr,
     .editHandler = "dbvehicleinsurancecompanyChange",
     .gridHandler = "DBGrid56CellClick",
     .warnNoVehicleAtNew = false,
     .refreshSelectsRow = false,
     .colourRule = &kInsuranceColours},
    {.kind = Kind::Licence,
     .page = "tsLicense",
     .tabCaption = "License",
     .table = "LICENCE",
     .dataset = "tblLicense",
     .buttons = {"btnNewLicense", "btnSaveLicense", "btnDeleteLicense", "btnCancelLicense",
                 "btnRefreshLicense"},
     .grid = "DBGrid48",
     .gridNumber = 48,
     .detailTabs = nullptr,
     .gridFields = licenceGrid,
     .keyControls = licenceKeys,
     .keyColumns = nameColumn,
     .controls = licenceControls,
     .newGate = NewGate::NotCreating,
     .loader = "LoadLicenseLists",
     .editHandler = "dblicensenameChange",
     .gridHandler = "DBGrid48CellClick",
     .warnNoVehicleAtNew = false,
     .refreshSelectsRow = false,
     .colourRule = &kLicenseColours},
    {.kind = Kind::Warranty,
     .page = "tsWarranties",
     .tabCaption = "Warranties",
     .table = "WARRANTY",
     .dataset = "tblWarranty",
     .buttons = {"btnNewWarranty", "btnSaveWarranty", "btnDeleteWarranty", "btnCancelWarranty",
                 "btnRefreshWarranty"},
     .grid = "DBGrid51",
     .gridNumber = 51,
     .detailTabs = nullptr,
     .gridFields = warrantyGrid,
     .keyControls = warrantyKeys,
     .keyColumns = nameColumn,
     .controls = warrantyControls,
     .newGate = NewGate::NotCreating,
     .loader = "LoadWarrantyLists",
     .editHandler = "dbwarrantynameChange",
     .gridHandler = "DBGrid51CellClick",
     .warnNoVehicleAtNew = false,
     .refreshSelectsRow = false,
     .colourRule = &kWarrantyColours},
    {.kind = Kind::DataSheet,
     .page = "tsSpecification",
     .tabCaption = "Specification",
     .table = "SPECIFICATION",
     .dataset = "tblSpecification",
     .buttons = {"btnNewSpecification", "btnSaveSpecification", "btnDeleteSpecification",
                 "btnCancelSpecification", "btnRefreshSpecification"},
     .grid = "DBGrid62",
     .gridNumber = 62,
     .detailTabs = nullptr,
     .gridFields = dataSheetGrid,
     .keyControls = dataSheetKeys,
     .keyColumns = dataSheetKeyColumns,
     .controls = dataSheetControls,
     .newGate = NewGate::StoredVehicle,
     .loader = nullptr,
     .editHandler = "dbvehiclespecdescriptionChange",
     .gridHandler = "DBGrid62CellClick",
     .warnNoVehicleAtNew = false,
     .refreshSelectsRow = false,
     .colourRule = &kSpecificationColours},
    {.kind = Kind::Emission,
     .page = "tsEmission",
     .tabCaption = "Emission",
     .table = "EMISSION",
     .dataset = "tblEmission",
     .buttons = {"btnEmissionNew", "btnEmissionSave", "btnEmissionDelete", "btnEmissionCancel",
                 "btnEmissionRefresh"},
     .grid = "DBGrid61",
     .gridNumber = 61,
     .detailTabs = "emissionTabs",
     .gridFields = emissionGrid,
     .keyControls = emissionKeys,
     .keyColumns = emissionKeyColumns,
     .controls = emissionControls,
     .newGate = NewGate::NotCreating,
     .loader = nullptr,
     .editHandler = "dbemissioncertnoChange",
     .gridHandler = "DBGrid61CellClick",
     .warnNoVehicleAtNew = true,
     .refreshSelectsRow = true,
     .deleteOnAtNew = true,
     .colourRule = &kEmissionColours},
}};

} // namespace

std::span<const KindDef> kinds() {
    return table;
}

const KindDef& kindDef(Kind kind) {
    for (const KindDef& def : table) {
        if (def.kind == kind)
            return def;
    }
    return table.front();
}

QString vehicleRowsSql(const KindDef& def) {
    return QStringLiteral("SELECT * FROM \"%1\" WHERE \"VEHICLEID\"=:vehicle")
        .arg(QString::fromLatin1(def.table));
}

std::optional<CompanyPolicy> companyPolicy(const MainIni& ini) {
    const QString company = ini.get(keys::CompanyInsuranceCompany);
    if (company.isEmpty())
        return std::nullopt;
    const QString policy = ini.get(keys::CompanyInsurancePolicy);
    if (policy.isEmpty())
        return std::nullopt;
    CompanyPolicy p;
    p.insurer = ini.get(keys::CompanyInsuranceAgent);
    p.company = company;
    p.reference = QLatin1Char('*') + policy + QLatin1Char('*');
    p.address = ini.get(keys::CompanyInsuranceAddress) + QStringLiteral(" - ") +
                ini.get(keys::CompanyInsuranceCity);
    p.coverage = ini.get(keys::CompanyInsuranceLimit);
    return p;
}

} // namespace subrecords
