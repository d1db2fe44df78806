#include "vehicles/subrecords.h"

#include "base/mainini.h"
#include "base/settingskeys.h"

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
    {Kind::Insurance,
     "tsInsurance",
     "Insurance",
     "INSURANCE",
     "tblInsurance",
     {"btnNewInsurance", "btnSaveInsurance", "btnDeleteInsurance", "btnCancelInsurance",
      "btnRefreshInsurance"},
     "DBGrid56",
     56,
     nullptr,
     insuranceGrid,
     insuranceKeys,
     insuranceKeyColumns,
     insuranceControls,
     NewGate::StoredVehicle,
     nullptr,
     "dbvehicleinsurancecompanyChange",
     "DBGrid56CellClick",
     false,
     false},
    {Kind::Licence,
     "tsLicense",
     "License",
     "LICENCE",
     "tblLicense",
     {"btnNewLicense", "btnSaveLicense", "btnDeleteLicense", "btnCancelLicense",
      "btnRefreshLicense"},
     "DBGrid48",
     48,
     nullptr,
     licenceGrid,
     licenceKeys,
     nameColumn,
     licenceControls,
     NewGate::NotCreating,
     "LoadLicenseLists",
     "dblicensenameChange",
     "DBGrid48CellClick",
     false,
     false},
    {Kind::Warranty,
     "tsWarranties",
     "Warranties",
     "WARRANTY",
     "tblWarranty",
     {"btnNewWarranty", "btnSaveWarranty", "btnDeleteWarranty", "btnCancelWarranty",
      "btnRefreshWarranty"},
     "DBGrid51",
     51,
     nullptr,
     warrantyGrid,
     warrantyKeys,
     nameColumn,
     warrantyControls,
     NewGate::NotCreating,
     "LoadWarrantyLists",
     "dbwarrantynameChange",
     "DBGrid51CellClick",
     false,
     false},
    {Kind::DataSheet,
     "tsSpecification",
     "Specification",
     "SPECIFICATION",
     "tblSpecification",
     {"btnNewSpecification", "btnSaveSpecification", "btnDeleteSpecification",
      "btnCancelSpecification", "btnRefreshSpecification"},
     "DBGrid62",
     62,
     nullptr,
     dataSheetGrid,
     dataSheetKeys,
     dataSheetKeyColumns,
     dataSheetControls,
     NewGate::StoredVehicle,
     nullptr,
     "dbvehiclespecdescriptionChange",
     "DBGrid62CellClick",
     false,
     false},
    {Kind::Emission,
     "tsEmission",
     "Emission",
     "EMISSION",
     "tblEmission",
     {"btnEmissionNew", "btnEmissionSave", "btnEmissionDelete", "btnEmissionCancel",
      "btnEmissionRefresh"},
     "DBGrid61",
     61,
     "emissionTabs",
     emissionGrid,
     emissionKeys,
     emissionKeyColumns,
     emissionControls,
     NewGate::NotCreating,
     nullptr,
     "dbemissioncertnoChange",
     "DBGrid61CellClick",
     true,
     true,
     true},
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
