/*
 * Holds the constant table that turns one page class into five different tabs, and the few
 * functions that read it. Each kind has its own arrays for grid columns, required controls, the
 * columns behind them and the edit controls, and its row in the table ties these to a dataset,
 * buttons, handler names and a colour rule. Callers get a row through kinds() or kindDef() and
 * pass it on, for instance to vehicleRowsSql() for the query of one vehicle's records. Separately,
 * companyPolicy() turns the company's insurance settings into the values of a ready-made policy.
 * Nothing here changes at run time.
 */
#include "vehicles/subrecords.h"

#include "base/mainini.h"
#include "base/settingskeys.h"
#include "vehicles/vehiclegrids.h"
#include "vehicles/vehiclesdatasets.h"

#include <array>

namespace subrecords {

namespace {

using enum ControlType;

constexpr ColumnTitle insuranceGrid[] = {{"ID", "title_56_0"},        {"COMPANY", "title_56_1"},
                                         {"REFERENCE", "title_56_2"}, {"FREQUENCY", "title_56_3"},
                                         {"PAYMENT", "title_56_4"},   {"DUEDATE", "title_56_5"},
                                         {"ACTIVE", "title_56_6"}};
// Runs parallel to insuranceKeyColumns: the control at each position edits the column at the same
// position. A key added to one array needs its partner in the other, or New clears a different set
// of fields than Save requires.
constexpr const char* insuranceKeys[] = {"dbvehicleinsurancecompany",
                                         "dbvehicleinsurancereference"};
constexpr const char* insuranceKeyColumns[] = {"COMPANY", "REFERENCE"};
// Object names that differ by a final 1 edit different columns: dbvehicleinsurancecompany is
// COMPANY but dbvehicleinsurancecompany1 is ADDRESS, and the amount pair is PAYMENT and COVERAGE.
// The field in the last place decides what is stored, not the name.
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

constexpr ColumnTitle licenceGrid[] = {
    {"ID", "title_48_0"},    {"NAME", "title_48_1"},    {"DATE", "title_48_2"},
    {"TYPE", "title_48_3"},  {"STATE", "title_48_4"},   {"COUNTY", "title_48_5"},
    {"PRICE", "title_48_6"}, {"EXPDATE", "title_48_7"}, {"ACTIVE", "title_48_8"}};
constexpr const char* licenceKeys[] = {"dblicensename"};
// Shared by licences and warranties, which both have NAME as their single key. A second key for
// one of them needs an array of its own, or the other kind would change too.
constexpr const char* nameColumn[] = {"NAME"};
// The lookups carry two more values, the source of their items and the button beside them; the
// other controls leave both at their defaults. RESPONSIBLE joins three groups of people with a
// bitwise or, so one list offers technicians, drivers and employees together.
constexpr Control licenceControls[] = {
    {"dblicensename", "Name", Text, "NAME"},
    {"dblicenseodometer", "Odometer", Text, "ODOMETER"},
    {"dblicensedate", "Application Date", Date, "DATE"},
    {"dblicensetype", "Type", Lookup, "TYPE", offers::list(31), "btnadd37"},
    {"dblicensestate", "State", Text, "STATE"},
    {"dblicensecounty", "County", Text, "COUNTY"},
    {"dblicenseprice", "Price", Text, "PRICE"},
    {"dblicenseexpdate", "Expiration Date", Date, "EXPDATE"},
    {"dblicenseresponsible", "Responsible", Lookup, "RESPONSIBLE",
     offers::people(offers::Technician | offers::Driver | offers::Employee), "btnadd53"},
    {"dblicenseactive", "Active", Check, "ACTIVE"},
};

constexpr ColumnTitle warrantyGrid[] = {{"ID", "title_51_0"},     {"NAME", "title_51_1"},
                                        {"TYPE", "title_51_2"},   {"EXPDATE", "title_51_3"},
                                        {"EXPODO", "title_51_4"}, {"ITEM", "title_51_5"},
                                        {"CLOSED", "title_51_6"}};
constexpr const char* warrantyKeys[] = {"dbwarrantyname"};
// CLOSED is the reverse of the ACTIVE flag of the other kinds: a set flag ends the warranty. The
// colour rule of this grid therefore treats a clear flag as open.
constexpr Control warrantyControls[] = {
    {"dbwarrantyname", "Name", Text, "NAME"},
    {"dbwarrantytype", "Type", Lookup, "TYPE", offers::list(36), "btnadd42"},
    {"dbwarrantyitem", "Item", Text, "ITEM"},
    {"dbwarrantyexpdate", "Expiration Date", Date, "EXPDATE"},
    {"dbwarrantyexpodo", "Expiration Odometer", Text, "EXPODO"},
    {"dbwarrantynote", "Note", Memo, "NOTE"},
    {"dbwarrantyclosed", "Closed", Check, "CLOSED"},
};

constexpr ColumnTitle dataSheetGrid[] = {
    {"ID", "title_62_0"}, {"DESCRIPTION", "title_62_1"}, {"VALUE", "title_62_2"}};
// Both the description and the value are required, so a line with only one of them does not pass
// the key check at Save.
constexpr const char* dataSheetKeys[] = {"dbvehiclespecdescription", "dbvehiclespecvalue"};
constexpr const char* dataSheetKeyColumns[] = {"DESCRIPTION", "VALUE"};
// The note's object name begins like the insurance controls, yet it belongs to this tab and edits
// NOTE of the data sheet's own table. Anything that finds the control by name must use this
// spelling.
constexpr Control dataSheetControls[] = {
    {"dbvehiclespecdescription", "Description", Text, "DESCRIPTION"},
    {"dbvehiclespecvalue", "Value", Text, "VALUE"},
    {"dbvehicleinsurancenote1", "Note", Memo, "NOTE"},
};

constexpr ColumnTitle emissionGrid[] = {{"ID", "title_61_0"},      {"DATE", "title_61_1"},
                                        {"DUEDATE", "title_61_2"}, {"CERTNO", "title_61_3"},
                                        {"PASSED", "title_61_4"},  {"ACTIVE", "title_61_5"}};
constexpr const char* emissionKeys[] = {"dbemissioncertno"};
// The certificate number is the only key here, so the inspection and validity dates may be left
// empty as far as the key check goes.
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

// The size is fixed at 5: a sixth row does not compile until it is raised, while a missing row
// would leave an entry with null pointers. Designated initialisers must follow the order of the
// members in KindDef. A loader is named just for the kinds with Lookup controls, licences and
// warranties, so a first lookup in another kind needs one as well. The grid name must match the
// one in the colour rule, as DBGrid56 does in kInsuranceColours. Rows without deleteOnAtNew take
// its default, false.
constexpr std::array<KindDef, 5> table{{
    {.kind = Kind::Insurance,
     .page = "tsInsurance",
     .tabCaption = "Insurance",
     .dataset = &vehicles::tblInsurance,
     .buttons = {"btnNewInsurance", "btnSaveInsurance", "btnDeleteInsurance", "btnCancelInsurance",
                 "btnRefreshInsurance"},
     .grid = "DBGrid56",
     .detailTabs = nullptr,
     .gridColumns = insuranceGrid,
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
     .dataset = &vehicles::tblLicense,
     .buttons = {"btnNewLicense", "btnSaveLicense", "btnDeleteLicense", "btnCancelLicense",
                 "btnRefreshLicense"},
     .grid = "DBGrid48",
     .detailTabs = nullptr,
     .gridColumns = licenceGrid,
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
     .dataset = &vehicles::tblWarranty,
     .buttons = {"btnNewWarranty", "btnSaveWarranty", "btnDeleteWarranty", "btnCancelWarranty",
                 "btnRefreshWarranty"},
     .grid = "DBGrid51",
     .detailTabs = nullptr,
     .gridColumns = warrantyGrid,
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
     .dataset = &vehicles::tblSpecification,
     .buttons = {"btnNewSpecification", "btnSaveSpecification", "btnDeleteSpecification",
                 "btnCancelSpecification", "btnRefreshSpecification"},
     .grid = "DBGrid62",
     .detailTabs = nullptr,
     .gridColumns = dataSheetGrid,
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
     .dataset = &vehicles::tblEmission,
     .buttons = {"btnEmissionNew", "btnEmissionSave", "btnEmissionDelete", "btnEmissionCancel",
                 "btnEmissionRefresh"},
     .grid = "DBGrid61",
     .detailTabs = "emissionTabs",
     .gridColumns = emissionGrid,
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

// The span points into the static table, so it stays valid for the whole run and its rows come in
// table order, insurance first.
std::span<const KindDef> kinds() {
    return table;
}

// Searches by the kind stored in each row, not by position, so rows may be reordered freely here.
// The reference is to static data and may be kept, as SubRecordPage does in def_.
const KindDef& kindDef(Kind kind) {
    for (const KindDef& def : table) {
        if (def.kind == kind)
            return def;
    }
    // Reached only for a value that has no row, such as a new enumerator not yet entered in the
    // table; the caller then gets the insurance definition instead of an error.
    return table.front();
}

QString vehicleRowsSql(const KindDef& def) {
    // A table name cannot be a bound parameter, so it is put into the text between double quotes,
    // which also keep its case. The vehicle's name stays a parameter and needs no quoting. Without
    // an ORDER BY the database is free to choose the order of the rows.
    return QStringLiteral("SELECT * FROM \"%1\" WHERE \"VEHICLEID\"=:vehicle")
        .arg(QString::fromLatin1(def.dataset->table));
}

// Company and policy number are the two settings a policy cannot do without; each is tested before
// anything is built. Agent, address, city and limit may be empty and then give empty parts, not a
// refusal.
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
    // A policy number of 123 becomes *123*, so a comparison with the plain setting does not match.
    p.reference = QLatin1Char('*') + policy + QLatin1Char('*');
    // The separator is added whatever the settings hold: an empty city leaves the address followed
    // by " - ", and two empty settings leave just " - ".
    p.address = ini.get(keys::CompanyInsuranceAddress) + QStringLiteral(" - ") +
                ini.get(keys::CompanyInsuranceCity);
    p.coverage = ini.get(keys::CompanyInsuranceLimit);
    return p;
}

} // namespace subrecords
