#pragma once

#include <QLatin1String>
#include <QString>

#include <span>
#include <utility>

// The registry of Rodavo.ini: every key of every section with its section,
// exact name, kind, default and whether its value is stored encoded with
// Encode64. Code reads and writes settings through these constants
// (MainIni::get/set), so a key's name and default are spelled only here.
namespace keys {

namespace section {
inline constexpr QLatin1String Settings{"Settings"};
inline constexpr QLatin1String Company{"Company"};
inline constexpr QLatin1String Email{"Email"};
inline constexpr QLatin1String Modules{"Modules"};
inline constexpr QLatin1String Consumptions{"Consumptions"};
inline constexpr QLatin1String Network{"Network"};
} // namespace section

enum class Kind {
    Text,        // free text
    Integer,     // decimal integer
    IntegerText, // an integer kept as the text of the edit that writes it
    Boolean,     // "1" on, "0" off
    Number,      // floating-point number with the decimal separator in force
    NumberText,  // a number kept as the text of the edit that writes it
    Date,        // a date in the short date format in force
};

enum class Storage {
    Plain,
    Encoded,       // stored as Encode64 of the value
    CallerDefault, // the default is not a constant; the reader supplies it
};

struct KeyDef {
    QLatin1String section;
    QLatin1String name;
    Kind kind;
    // The default in its stored form: "1"/"0" for booleans, decimal text for
    // integers. Empty for the CallerDefault keys.
    QLatin1String defaultText;
    Storage storage;

    bool encoded() const { return storage == Storage::Encoded; }
    bool callerDefault() const { return storage == Storage::CallerDefault; }
};

// One key whose kind is part of its type, so MainIni::get returns the right
// value type and MainIni::set takes it.
template <Kind K> struct Key {
    KeyDef def;

    constexpr Key(QLatin1String section, const char* name, const char* defaultText,
                  Storage storage = Storage::Plain)
        : def{section, QLatin1String(name), K, QLatin1String(defaultText), storage} {}
};

using TextKey = Key<Kind::Text>;
using IntegerKey = Key<Kind::Integer>;
using IntegerTextKey = Key<Kind::IntegerText>;
using BoolKey = Key<Kind::Boolean>;
using NumberKey = Key<Kind::Number>;
using NumberTextKey = Key<Kind::NumberText>;
using DateKey = Key<Kind::Date>;

// Section Settings: window and start-up
inline constexpr BoolKey FullScreen{section::Settings, "FullScreen", "0"};
inline constexpr IntegerKey Top{section::Settings, "Top", "0"};
inline constexpr IntegerKey Left{section::Settings, "Left", "0"};
inline constexpr IntegerKey Height{section::Settings, "Height", "1024"};
inline constexpr IntegerKey Width{section::Settings, "Width", "1280"};
inline constexpr IntegerKey Starts{section::Settings, "Starts", "1"};
inline constexpr TextKey Language{section::Settings, "Language", "en"};
inline constexpr IntegerKey ToolbarStyle{section::Settings, "ToolbarStyle", "1"};
inline constexpr TextKey FontName{section::Settings, "FontName", "Times New Roman"};
inline constexpr IntegerKey FontCharSet{section::Settings, "FontCharSet", "238"};
inline constexpr IntegerKey FontColor{section::Settings, "FontColor", "0"};
inline constexpr IntegerKey FontSize{section::Settings, "FontSize", "9"};
inline constexpr IntegerKey FontStyle{section::Settings, "FontStyle", "0"};
inline constexpr BoolKey ShowActiveVehicle{section::Settings, "ShowActiveVehicle", "0"};
inline constexpr BoolKey HideSupportPage{section::Settings, "HideSupportPage", "0"};
// The maker's web server and folder (news, online data, support links), for
// example "https://example.org/rodavo/"; empty: those features are off.
inline constexpr TextKey MakerServer{section::Network, "MakerServer", ""};
// The public Ed25519 key that signs the maker's setup programs, on one line:
// the base64 between the lines of its PEM file; empty: a newer version is
// only announced, never installed.
inline constexpr TextKey UpdatePublicKey{section::Network, "UpdatePublicKey", ""};
// The maker's support e-mail address and the program's closed Facebook
// group; empty: their buttons say that they are not set.
inline constexpr TextKey SupportEmail{section::Network, "SupportEmail", ""};
inline constexpr TextKey FacebookGroupAddress{section::Network, "FacebookGroupAddress", ""};
// The online vehicle database: the FTP address of the shared file (for
// example "ftp://example.org:21/rodavo/webdb.db3") and its account; empty
// address: the feature is off and a saved fill-up offers no upload.
inline constexpr TextKey OnlineDbUrl{section::Network, "OnlineDbUrl", ""};
inline constexpr TextKey OnlineDbUser{section::Network, "OnlineDbUser", ""};
inline constexpr TextKey OnlineDbPassword{section::Network, "OnlineDbPassword", "",
                                          Storage::Encoded};
inline constexpr BoolKey CheckUpdate{section::Settings, "CheckUpdate", "0"};
inline constexpr BoolKey VersionControl{section::Settings, "VersionControl", "0"};
inline constexpr BoolKey DownloadMessages{section::Settings, "DownloadMessages", "1"};
inline constexpr BoolKey ConfirmExit{section::Settings, "ConfirmExit", "0"};
inline constexpr TextKey DatabaseName{section::Settings, "DatabaseName", "", Storage::Encoded};
inline constexpr IntegerKey LastSite{section::Settings, "LastSite", "-1"};
inline constexpr IntegerKey LastVehicle{section::Settings, "LastVehicle", "-1"};

// Section Settings: formats and numbers
inline constexpr BoolKey UseDefaultDateFormat{section::Settings, "UseDefaultDateFormat", "1"};
inline constexpr TextKey DefaultDateFormat{section::Settings, "DefaultDateFormat", "DD/MM/YYYY"};
inline constexpr TextKey DefaultDateSeparatorFormat{section::Settings, "DefaultDateSeparatorFormat",
                                                    "/"};
inline constexpr TextKey DefaultLongTimeFormat{section::Settings, "DefaultLongTimeFormat",
                                               "hh:mm:ss"};
inline constexpr TextKey DefaultTimeSeparatorFormat{section::Settings, "DefaultTimeSeparatorFormat",
                                                    ":"};
inline constexpr TextKey DefaultDecimalValue{section::Settings, "DefaultDecimalValue", "2"};
inline constexpr TextKey DefaultDecimal{section::Settings, "DefaultDecimal", "0.00"};
inline constexpr TextKey Decimal{section::Settings, "Decimal", "2"};
inline constexpr TextKey DefaultCurrency{section::Settings, "DefaultCurrency", "EUR"};
inline constexpr TextKey CurrencyUnit{section::Settings, "CurrencyUnit", "EUR"};

// Section Settings: record behaviour
inline constexpr BoolKey ConfirmNoSave{section::Settings, "ConfirmNoSave", "1"};
inline constexpr BoolKey AutoFirstRecord{section::Settings, "AutoFirstRecord", "1"};
inline constexpr BoolKey OdometerReadAll{section::Settings, "OdometerReadAll", "0"};
inline constexpr BoolKey ColouredGrid{section::Settings, "ColouredGrid", "0"};
inline constexpr BoolKey TotalCostControl{section::Settings, "TotalCostControl", "1"};
inline constexpr BoolKey SavePartMovements{section::Settings, "SavePartMovements", "0"};
inline constexpr BoolKey CalculateFuelMileage{section::Settings, "CalculateFuelMileage", "1"};
inline constexpr BoolKey CalculateFuelReference{section::Settings, "CalculateFuelReference", "1"};
inline constexpr BoolKey UploadFuelData{section::Settings, "UploadFuelData", "1"};
inline constexpr BoolKey FleetManagement{section::Settings, "FleetManagement", "0"};
inline constexpr BoolKey AddCostMessage{section::Settings, "AddCostMessage", "0"};
inline constexpr BoolKey TripSubModule{section::Settings, "TripSubModule", "1"};
inline constexpr BoolKey TireSubModule{section::Settings, "TireSubModule", "1"};
inline constexpr BoolKey AccidentSubModule{section::Settings, "AccidentSubModule", "1"};
inline constexpr BoolKey BreakdownSubModule{section::Settings, "BreakdownSubModule", "1"};
inline constexpr BoolKey ServiceSubModule{section::Settings, "ServiceSubModule", "1"};
// Default: the program's folder. Read with MainIni::get(key, programFolder);
// the plain get gives "" while the key is unset, which the Settings page shows.
inline constexpr TextKey AttachmentFolderName{section::Settings, "AttachmentFolderName", "",
                                              Storage::CallerDefault};

// Section Settings: record numbering
inline constexpr BoolKey AutoRecID{section::Settings, "AutoRecID", "1"};
inline constexpr IntegerTextKey AutoIDLength{section::Settings, "AutoIDLength", "6"};
inline constexpr IntegerKey RecordIdLength{section::Settings, "RecordIdLength", "6"};
inline constexpr TextKey TripPrefix{section::Settings, "TripPrefix", "TRP_"};
inline constexpr TextKey TirePrefix{section::Settings, "TirePrefix", "TIR_"};
inline constexpr TextKey POPrefix{section::Settings, "POPrefix", "PO_"};
inline constexpr TextKey WOPrefix{section::Settings, "WOPrefix", "WO_"};
inline constexpr TextKey SIPrefix{section::Settings, "SIPrefix", "SI_"};
inline constexpr TextKey PartPrefix{section::Settings, "PartPrefix", "PRT_"};
inline constexpr TextKey TravelOrderPrefix{section::Settings, "TravelOrderPrefix", "TO_"};

// Section Settings: reminders, backup, odometer accuracy, reliability, online account
inline constexpr IntegerTextKey DefaultReminderDay{section::Settings, "DefaultReminderDay", "15"};
inline constexpr IntegerTextKey DefaultReminderOdometer{section::Settings,
                                                        "DefaultReminderOdometer", "500"};
inline constexpr NumberTextKey ReminderStatusLimit{section::Settings, "ReminderStatusLimit", "100"};
inline constexpr NumberKey LimitGreen{section::Settings, "LimitGreen", "100"};
inline constexpr NumberKey LimitYellow{section::Settings, "LimitYellow", "75"};
inline constexpr NumberKey LimitRed{section::Settings, "LimitRed", "25"};
inline constexpr NumberKey LimitGrey{section::Settings, "LimitGrey", "0"};
inline constexpr IntegerTextKey RecurrPartCheckDay{section::Settings, "RecurrPartCheckDay", "365"};
inline constexpr IntegerTextKey RecurrPartRepeated{section::Settings, "RecurrPartRepeated", "5"};
inline constexpr BoolKey BackupReminder{section::Settings, "BackupReminder", "0"};
inline constexpr IntegerTextKey BackupDay{section::Settings, "BackupDay", "30"};
// Default: today. Read with MainIni::get(key, today, formats).
inline constexpr DateKey LastBackup{section::Settings, "LastBackup", "", Storage::CallerDefault};
inline constexpr NumberTextKey A_Offset{section::Settings, "A_Offset", "100"};
inline constexpr NumberTextKey T_Offset{section::Settings, "T_Offset", "100"};
inline constexpr NumberTextKey O_Offset{section::Settings, "O_Offset", "1"};
inline constexpr BoolKey ReliabilityEnabled{section::Settings, "ReliabilityEnabled", "0"};
inline constexpr NumberTextKey RIYellowLimit{section::Settings, "RIYellowLimit", "-5"};
inline constexpr NumberTextKey RIRedLimit{section::Settings, "RIRedLimit", "-10"};
inline constexpr TextKey OnlineUN{section::Settings, "OnlineUN", "", Storage::Encoded};
inline constexpr TextKey OnlinePW{section::Settings, "OnlinePW", "", Storage::Encoded};
inline constexpr BoolKey OnlineAutoConnect{section::Settings, "OnlineAutoConnect", "0"};

// Section Settings: web pages the left menu opens (empty: the button does
// nothing; no address is built into the program)
inline constexpr TextKey VideoChannelAddress{section::Settings, "VideoChannelAddress", ""};
inline constexpr TextKey FacebookPageAddress{section::Settings, "FacebookPageAddress", ""};

// Section Settings: the largest file, in MB, that a document takes into the
// database
inline constexpr IntegerKey AttachmentSizeLimit{section::Settings, "AttachmentSizeLimit", "50"};

// Section Settings: the Main page's cost dashboard switches
inline constexpr BoolKey Vf1{section::Settings, "Vf1", "1"};
inline constexpr BoolKey Vf2{section::Settings, "Vf2", "0"};
inline constexpr BoolKey Vo1{section::Settings, "Vo1", "1"};
inline constexpr BoolKey Vo2{section::Settings, "Vo2", "0"};
inline constexpr BoolKey Vv1{section::Settings, "Vv1", "0"};
inline constexpr BoolKey Vv2{section::Settings, "Vv2", "0"};
inline constexpr BoolKey Vv3{section::Settings, "Vv3", "0"};
inline constexpr BoolKey Vv4{section::Settings, "Vv4", "0"};
inline constexpr BoolKey Vv5{section::Settings, "Vv5", "0"};
inline constexpr BoolKey Vs1{section::Settings, "Vs1", "0"};
inline constexpr BoolKey Vs2{section::Settings, "Vs2", "0"};
inline constexpr BoolKey Vs3{section::Settings, "Vs3", "0"};
inline constexpr BoolKey Vs4{section::Settings, "Vs4", "0"};
inline constexpr BoolKey Vs5{section::Settings, "Vs5", "1"};
inline constexpr BoolKey Vs6{section::Settings, "Vs6", "0"};
inline constexpr BoolKey Vs7{section::Settings, "Vs7", "0"};
inline constexpr BoolKey Vs8{section::Settings, "Vs8", "0"};
inline constexpr BoolKey Vs9{section::Settings, "Vs9", "0"};
inline constexpr BoolKey Vs10{section::Settings, "Vs10", "1"};
inline constexpr BoolKey Vt1{section::Settings, "Vt1", "1"};
inline constexpr BoolKey Vt2{section::Settings, "Vt2", "0"};
inline constexpr BoolKey Vt3{section::Settings, "Vt3", "0"};
inline constexpr BoolKey Vt4{section::Settings, "Vt4", "0"};
inline constexpr BoolKey Va1{section::Settings, "Va1", "0"};
inline constexpr BoolKey Va2{section::Settings, "Va2", "0"};
inline constexpr BoolKey Vb1{section::Settings, "Vb1", "0"};
inline constexpr BoolKey Vb2{section::Settings, "Vb2", "0"};

// Section Company: identity and insurance values (encoded), tax rates in percent
inline constexpr TextKey CompanyName{section::Company, "CompanyName", "", Storage::Encoded};
inline constexpr TextKey CompanyTaxID{section::Company, "CompanyTaxID", "", Storage::Encoded};
inline constexpr TextKey CompanyAddress{section::Company, "CompanyAddress", "", Storage::Encoded};
inline constexpr TextKey CompanyCity{section::Company, "CompanyCity", "", Storage::Encoded};
inline constexpr TextKey CompanyState{section::Company, "CompanyState", "", Storage::Encoded};
inline constexpr TextKey CompanyZip{section::Company, "CompanyZip", "", Storage::Encoded};
inline constexpr TextKey CompanyPhone1{section::Company, "CompanyPhone1", "", Storage::Encoded};
inline constexpr TextKey CompanyPhone2{section::Company, "CompanyPhone2", "", Storage::Encoded};
inline constexpr TextKey CompanyFax{section::Company, "CompanyFax", "", Storage::Encoded};
inline constexpr TextKey CompanyWebSite{section::Company, "CompanyWebSite", "", Storage::Encoded};
inline constexpr TextKey CompanyContactName{section::Company, "CompanyContactName", "",
                                            Storage::Encoded};
inline constexpr TextKey CompanyContactEmail{section::Company, "CompanyContactEmail", "",
                                             Storage::Encoded};
inline constexpr TextKey CompanySalesEmail{section::Company, "CompanySalesEmail", "",
                                           Storage::Encoded};
inline constexpr TextKey CompanySupportEmail{section::Company, "CompanySupportEmail", "",
                                             Storage::Encoded};
inline constexpr TextKey CompanyInsurancePolicy{section::Company, "CompanyInsurancePolicy", "",
                                                Storage::Encoded};
inline constexpr TextKey CompanyInsuranceCompany{section::Company, "CompanyInsuranceCompany", "",
                                                 Storage::Encoded};
inline constexpr TextKey CompanyInsuranceAddress{section::Company, "CompanyInsuranceAddress", "",
                                                 Storage::Encoded};
inline constexpr TextKey CompanyInsuranceCity{section::Company, "CompanyInsuranceCity", "",
                                              Storage::Encoded};
inline constexpr TextKey CompanyInsuranceAgent{section::Company, "CompanyInsuranceAgent", "",
                                               Storage::Encoded};
inline constexpr TextKey CompanyInsurancePhone{section::Company, "CompanyInsurancePhone", "",
                                               Storage::Encoded};
inline constexpr TextKey CompanyInsuranceEmail{section::Company, "CompanyInsuranceEmail", "",
                                               Storage::Encoded};
inline constexpr TextKey CompanyInsuranceLimit{section::Company, "CompanyInsuranceLimit", "",
                                               Storage::Encoded};
inline constexpr NumberTextKey CompanyPartTax{section::Company, "CompanyPartTax", "0"};
inline constexpr NumberTextKey CompanyMaterialTax{section::Company, "CompanyMaterialTax", "0"};
inline constexpr NumberTextKey CompanyLaborTax{section::Company, "CompanyLaborTax", "0"};
inline constexpr NumberTextKey CompanyOtherTax{section::Company, "CompanyOtherTax", "0"};
inline constexpr NumberTextKey CompanyDiscountTax{section::Company, "CompanyDiscountTax", "0"};
inline constexpr NumberTextKey CompanyExpenseTax{section::Company, "CompanyExpenseTax", "0"};
inline constexpr NumberTextKey CompanyFreightTax{section::Company, "CompanyFreightTax", "0"};

// Section Email
inline constexpr TextKey EmailSenderName{section::Email, "EmailSenderName", ""};
inline constexpr TextKey EmailSenderEmail{section::Email, "EmailSenderEmail", ""};
inline constexpr TextKey EmailReceiverEmail{section::Email, "EmailReceiverEmail", ""};
inline constexpr TextKey EmailSMTPUserName{section::Email, "EmailSMTPUserName", ""};
inline constexpr TextKey EmailSMTPPassword{section::Email, "EmailSMTPPassword", "",
                                           Storage::Encoded};
// The server (host, port, TLS choice) the stored password was given for:
// it is sent to no other.
inline constexpr TextKey EmailSMTPPasswordServer{section::Email, "EmailSMTPPasswordServer", ""};
inline constexpr TextKey EmailHost{section::Email, "EmailHost", ""};
// Empty while unset (the edit shows it so); the mail code connects to
// EmailPortFallback when the key is absent.
inline constexpr TextKey EmailPort{section::Email, "EmailPort", ""};
inline constexpr QLatin1String EmailPortFallback{"587"};
inline constexpr BoolKey EmailFullSSL{section::Email, "EmailFullSSL", "0"};
inline constexpr BoolKey EmailTLS{section::Email, "EmailTLS", "1"};
inline constexpr BoolKey EmailSendStart{section::Email, "EmailSendStart", "0"};
inline constexpr BoolKey EmailSendClose{section::Email, "EmailSendClose", "0"};

// Section Modules: visibility of the module buttons
inline constexpr BoolKey ModuleSQL{section::Modules, "SQL", "1"};
inline constexpr BoolKey ModuleSites{section::Modules, "Sites", "1"};
inline constexpr BoolKey ModuleDocuments{section::Modules, "Documents", "1"};
inline constexpr BoolKey ModuleDatabaseImport{section::Modules, "Database Import", "1"};
inline constexpr BoolKey ModuleComparison{section::Modules, "Comparison", "1"};
inline constexpr BoolKey ModuleMessage{section::Modules, "Message", "1"};
inline constexpr BoolKey ModuleOdometer{section::Modules, "Odometer", "1"};
inline constexpr BoolKey ModuleTire{section::Modules, "Tire", "1"};
inline constexpr BoolKey ModuleTrip{section::Modules, "Trip", "1"};
inline constexpr BoolKey ModuleAccident{section::Modules, "Accident", "1"};
inline constexpr BoolKey ModuleBreakdown{section::Modules, "Breakdown", "1"};
inline constexpr BoolKey ModuleNote{section::Modules, "Note", "1"};
inline constexpr BoolKey ModuleReliability{section::Modules, "Reliability", "1"};
inline constexpr BoolKey ModuleOnlineData{section::Modules, "Online Data", "1"};
inline constexpr BoolKey ModuleTravelOrder{section::Modules, "Travel Order", "1"};
inline constexpr BoolKey ModuleFuelPrice{section::Modules, "Fuel Price", "1"};
inline constexpr BoolKey ModuleIncome{section::Modules, "Income", "1"};
inline constexpr BoolKey ModulePurchaseOrder{section::Modules, "Purchase Order", "1"};
inline constexpr BoolKey ModuleWorkOrder{section::Modules, "Work Order", "1"};
inline constexpr BoolKey ModuleDepreciation{section::Modules, "Depreciation", "1"};
inline constexpr BoolKey ModuleLoan{section::Modules, "Loan", "1"};
inline constexpr BoolKey ModuleConsumptions{section::Modules, "Consumptions", "1"};
inline constexpr BoolKey ModuleFleet{section::Modules, "Fleet", "1"};

// Section Consumptions: one key per consumption type, named by the type's
// text, holding the last unit price entered for that type as text.
struct ConsumptionKey {
    explicit ConsumptionKey(QString typeText) : type(std::move(typeText)) {}

    static constexpr Kind kind = Kind::NumberText;
    static constexpr QLatin1String defaultText{"0"};
    QString type;
};

// Every fixed key above, in the order of the sections and tables they belong
// to. The per-type keys of Consumptions are not listed.
std::span<const KeyDef* const> allKeys();

} // namespace keys
