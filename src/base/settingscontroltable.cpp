/*
 * Defines which controls exist, which settings key each belongs to and what a change to it does.
 * Small builder functions turn a name, a key and a label into a row, with one builder for each
 * common pattern; rows that need anything more are written out in full. makeControls joins the
 * fixed rows with the cost switches, and settingsControlTable does this once and hands out the
 * same table ever after. SettingsControls uses a row's position as the index of its state, so the
 * table must stay unchanged once it is built.
 */
#include "base/settingscontrols.h"

#include "base/fullstat.h"

#include <algorithm>
#include <vector>

namespace {

using namespace keys;
using L = QLatin1String;

// The chosen text itself is what cbdateformat writes to its key, not its position. Entries can
// therefore be reordered freely, but respelling one means that a value stored earlier no longer
// matches any item. The table row keeps only a span over this array, so the array has to live as
// long as the program.
constexpr L kDateFormats[] = {
    L("D/M/YY"),   L("D/M/YYYY"),   L("D/MM/YYYY"), L("DD/MM/YY"),   L("DD/MM/YYYY"), L("MM/DD/YY"),
    L("M/D/YYYY"), L("MM/DD/YYYY"), L("YY/MM/DD"),  L("YYYY/MM/DD"), L("YYYY/M/D"),
};
// Stored as text like the date formats. The handler takes only the first character into the format
// settings, so an item has to be a single character to be used whole.
constexpr L kDateSeparators[] = {L("/"), L("."), L("-")};

// Each text carries its style explicitly because the position must not be cast to RibbonStyle:
// position 3 is MetroDark, but the enumerator with value 3 is MetroLight. Look the style up
// through toolbarStyleItems instead.
constexpr ToolbarStyleItem kToolbarStyles[] = {
    {L("spkOffice2007Blue"), RibbonStyle::Office2007Blue},
    {L("spkOffice2007Silver"), RibbonStyle::Office2007Silver},
    {L("spkOffice2007SilverTurquoise"), RibbonStyle::Office2007SilverTurquoise},
    {L("spkMetroDark"), RibbonStyle::MetroDark},
    {L("spkMetroLight"), RibbonStyle::MetroLight},
};
// A combo box row takes a span of plain strings, and the entries above have an enum between their
// texts, so the texts are copied out side by side. Both arrays must keep the same order and
// length: a sixth style added above would not appear in the list until it is added here too.
constexpr L kToolbarStyleTexts[] = {
    kToolbarStyles[0].text, kToolbarStyles[1].text, kToolbarStyles[2].text,
    kToolbarStyles[3].text, kToolbarStyles[4].text,
};

// Accepts a key of any kind, since the row keeps only the address of its `def` part. That address
// is used for as long as the table exists, so the key must be a lasting object and never a
// temporary. Members not named here keep the defaults of ControlDef: the Settings page and not
// ticked at the start. A check box that starts ticked, such as "etls", or that sits on another
// page is therefore written out in the table.
template <Kind K>
constexpr ControlDef check(const char* name, const Key<K>& key, const char* caption,
                           const char* tab) {
    // Designated initialisers must follow the order in which ControlDef declares its members.
    // Reordering the struct means reordering them here and in the other builders.
    return {.name = L(name),
            .kind = ControlKind::CheckBox,
            .family = Family::CheckToKey,
            .key = &key.def,
            .tab = L(tab),
            .caption = L(caption)};
}

// `upDownMax` is meant for the widget's up-down control, for example 5000 for "backupday" and 20
// for "defidlength"; left out, it stays -1 and there is no such control. It does not limit typed
// text: setText stores and writes what it is given without comparing it with this figure.
template <Kind K>
constexpr ControlDef edit(const char* name, const Key<K>& key, const char* label, const char* tab,
                          int upDownMax = -1) {
    return {.name = L(name),
            .kind = ControlKind::Edit,
            .family = Family::EditToKey,
            .key = &key.def,
            .tab = L(tab),
            .caption = L(label),
            .upDownMax = upDownMax};
}

// Takes a TextKey and not a key of any kind, because what is written is the text that Encode64
// returns. The encoding itself happens in the change handler; the row only selects it through its
// family. `password` changes how the edit is shown, not how it is stored, and of the rows built
// here only "esmtppassword" sets it.
constexpr ControlDef encoded(const char* name, const TextKey& key, const char* label,
                             const char* tab, bool password = false) {
    return {.name = L(name),
            .kind = ControlKind::Edit,
            .family = Family::EncodedEditToKey,
            .key = &key.def,
            .tab = L(tab),
            .caption = L(label),
            .password = password};
}

// The label is the key's own name, so renaming the key in the settings file also renames what the
// user reads on the Modules tab. A switch may control a button, a pane or both: "cbModule1" has
// only a button, "cbModule2" has both, and "cbModule23" passes an empty button and has only a
// pane. Whoever implements setRibbonItemsVisible has to accept either one empty.
constexpr ControlDef module(const char* name, const BoolKey& key, const char* button,
                            const char* pane = "") {
    return {.name = L(name),
            .kind = ControlKind::CheckBox,
            .family = Family::ModuleSwitch,
            .key = &key.def,
            .tab = L("Modules"),
            .caption = key.def.name,
            .ribbonButton = L(button),
            .ribbonPane = L(pane)};
}

// `panelName` is handed unchanged to setPanelVisible, so it must be exactly the name the window
// knows the panel by. The tab is fixed, which means that a panel switch on any other tab needs a
// row written out in full.
constexpr ControlDef panel(const char* name, const BoolKey& key, const char* caption,
                           const char* panelName) {
    return {.name = L(name),
            .kind = ControlKind::CheckBox,
            .family = Family::PanelSwitch,
            .key = &key.def,
            .tab = L("Appearance"),
            .caption = L(caption),
            .panel = L(panelName)};
}

// An edit of another page.
template <Kind K>
constexpr ControlDef otherEdit(Page page, Family family, const char* name, const Key<K>& key,
                               const char* initialText = "", bool password = false) {
    // The family is a parameter because these edits differ: those of the parts page write their
    // key on each change, while the limits and the online account have no handler of their own.
    // `initialText` is what the edit holds until the settings are loaded, such as "100" for
    // "limit1"; the constructor of SettingsControls copies it into the state without writing it to
    // the key.
    return {.name = L(name),
            .kind = ControlKind::Edit,
            .family = family,
            .key = &key.def,
            .page = page,
            .initialText = L(initialText),
            .password = password};
}

// The cost switches write their key; the rule that clears the switches
// excluding a ticked one is attached by the Main page.
ControlDef costSwitch(const CostSwitchDef& d) {
    // The family makes the control's own handler write the key first; a rule attached later runs
    // after it in the same call and so finds the new value already stored. The pointer leads to
    // the key that the switch refers to, not into `d`, so it does not depend on where `d` is kept.
    return {.name = d.name(),
            .kind = ControlKind::CheckBox,
            .family = Family::CheckToKey,
            .key = &d.key->def,
            .page = Page::Main,
            .initiallyChecked = d.checkedAtStart};
}

// With Family::None a change is kept in the state but not written, unless some page attaches a
// handler. The key still says which setting the edit belongs to. "aval", "tval" and "res" rely on
// this: the calculator can fill the result without storing it, and the Apply button writes all
// three.
template <Kind K>
constexpr ControlDef plainEdit(const char* name, const Key<K>& key, const char* label,
                               const char* tab) {
    return {.name = L(name),
            .kind = ControlKind::Edit,
            .family = Family::None,
            .key = &key.def,
            .tab = L(tab),
            .caption = L(label)};
}

// Controls are found by name, so a row may be inserted anywhere, and gaps in the numbering, such
// as the absent "cbModule15", do no harm. Names must be unique, because a search stops at the
// first match, and are compared with case: "cbaccidentSubModule" has a small "a". Every row needs
// a key, as the handler dereferences it for each family. A row of Family::Single also needs a
// branch under the same name in SettingsControls::ownHandler; without one, a change to it would
// write nothing.
const ControlDef kControls[] = {
    // Check box to one key
    check("cbCheckNewVersion", VersionControl,
          "Database and application version checking at launch", "Application"),
    check("cbCheckUpdate", CheckUpdate, "Check updates on the internet at starting", "Application"),
    check("cbConfirmExit", ConfirmExit, "Confirm exit", "Application"),
    check("cbAutoFirstRecord", AutoFirstRecord, "Add first record automatically", "Application"),
    check("cbCalculateFuelMileage", CalculateFuelMileage,
          "Calculate mileage automatically in the fuel module", "Application"),
    check("cbUnsavedData", ConfirmNoSave, "Warning for unsaved data", "Application"),
    check("cbPartMovement", SavePartMovements, "Automatically record part movements",
          "Application"),
    check("cbTotalCost", TotalCostControl,
          "Joined entries module for tire, trip, accident and breakdown modules", "Application"),
    check("cbRecordAllOdometer", OdometerReadAll,
          "Record all odometer value in the Odometer module", "Application"),
    check("cbFleetManagement", FleetManagement, "Enable Fleet management function for Trip module",
          "Application"),
    check("cbDownloadMessages", DownloadMessages, "Check messages at launch", "Application"),
    check("cbFullScreen", FullScreen, "Launch with full screen", "Appearance"),
    check("cbColorGrid", ColouredGrid, "Colored records based on their status", "Appearance"),
    check("backupreminder", BackupReminder, "reminder for database backup", "Database"),
    check("cbuploadfueldata", UploadFuelData, "Ask for upload when fuel database is saved",
          "Database"),
    check("autorecid", AutoRecID, "apply automatic record ID ", "Numbering"),
    check("rienabled", ReliabilityEnabled, "Reliability Index function enabled",
          "Reliability Index"),
    check("efullssl", EmailFullSSL, "Full SSL", "Email"),
    {.name = L("etls"),
     .kind = ControlKind::CheckBox,
     .family = Family::CheckToKey,
     .key = &EmailTLS.def,
     .tab = L("Email"),
     .caption = L("TLS"),
     .initiallyChecked = true},
    check("cbReminderEmailStart", EmailSendStart,
          "Send reminders via email when application starts", "Email"),
    check("cbReminderEmailClose", EmailSendClose,
          "Send reminders via email when application closes", "Email"),
    {.name = L("calculatefuelaverage"),
     .kind = ControlKind::CheckBox,
     .family = Family::CheckToKey,
     .key = &CalculateFuelReference.def,
     .page = Page::ReliabilityIndex,
     .caption = L("calculate reference automatically from fuel database")},

    // Edit to one key
    edit("reminderstatuslimit", ReminderStatusLimit,
         "Show reminders only on the main page with STATUS  less than (%)", "Application"),
    edit("currencyunit", CurrencyUnit, "Currency unit", "Application"),
    edit("backupday", BackupDay, "Backup frequency (day)", "Database", 5000),
    edit("defreminderday", DefaultReminderDay, "Reminder - day", "Variables"),
    edit("defreminderodo", DefaultReminderOdometer, "Reminder - Odometer", "Variables"),
    edit("defcurrency", DefaultCurrency, "Default Currency", "Variables"),
    edit("defidlength", AutoIDLength, "ID number character length", "Numbering", 20),
    edit("deftripprefix", TripPrefix, "Trip prefix", "Numbering"),
    edit("deftireprefix", TirePrefix, "Tire prefix", "Numbering"),
    edit("defpoprefix", POPrefix, "Purchase order prefix", "Numbering"),
    edit("defwoprefix", WOPrefix, "Work order prefix", "Numbering"),
    edit("defsiprefix", SIPrefix, "Service item prefix", "Numbering"),
    edit("defpartprefix", PartPrefix, "Part prefix", "Numbering"),
    edit("deftoprefix", TravelOrderPrefix, "Travel order prefix", "Numbering"),
    edit("riyellow", RIYellowLimit, "Yellow limit", "Reliability Index"),
    edit("rired", RIRedLimit, "Red limit", "Reliability Index"),
    edit("esendername", EmailSenderName, "Sender's name", "Email"),
    edit("esenderemail", EmailSenderEmail, "Sender's email", "Email"),
    edit("ereceiveremail", EmailReceiverEmail, "Receiver's email", "Email"),
    edit("esmtpusername", EmailSMTPUserName, "SMTP username", "Email"),
    edit("ehost", EmailHost, "Host", "Email"),
    edit("eport", EmailPort, "Port", "Email"),
    edit("edtcompanyparttax", CompanyPartTax, "Partcost tax %", "Company, Taxes"),
    edit("edtcompanymaterialtax", CompanyMaterialTax, "Materialcost tax %", "Company, Taxes"),
    edit("edtcompanylabortax", CompanyLaborTax, "Laborcost tax %", "Company, Taxes"),
    edit("edtcompanyothertax", CompanyOtherTax, "Othercost tax %", "Company, Taxes"),
    edit("edtcompanydiscounttax", CompanyDiscountTax, "Discount tax %", "Company, Taxes"),
    edit("edtcompanyexpensetax", CompanyExpenseTax, "Expense tax %", "Company, Taxes"),
    edit("edtcompanyfreighttax", CompanyFreightTax, "Freight tax %", "Company, Taxes"),

    // Encoded edit to one key
    encoded("edtcompanyname", CompanyName, "Company Name", "Company, Identity"),
    encoded("edtcompanytaxid", CompanyTaxID, "Tax ID", "Company, Identity"),
    encoded("edtcompanyaddress", CompanyAddress, "Address", "Company, Identity"),
    encoded("edtcompanycity", CompanyCity, "City", "Company, Identity"),
    encoded("edtcompanystate", CompanyState, "State", "Company, Identity"),
    encoded("edtcompanyzip", CompanyZip, "ZIP", "Company, Identity"),
    encoded("edtcompanyphone1", CompanyPhone1, "Phone #1", "Company, Identity"),
    encoded("edtcompanyphone2", CompanyPhone2, "Phone #2", "Company, Identity"),
    encoded("edtcompanyfax", CompanyFax, "Fax", "Company, Identity"),
    encoded("edtcompanywebsite", CompanyWebSite, "Website", "Company, Identity"),
    encoded("edtcompanycontactname", CompanyContactName, "Contact name", "Company, Identity"),
    encoded("edtcompanycontactemail", CompanyContactEmail, "Contact email", "Company, Identity"),
    encoded("edtcompanysalesemail", CompanySalesEmail, "Sales email", "Company, Identity"),
    encoded("edtcompanysupportemail", CompanySupportEmail, "Support email", "Company, Identity"),
    encoded("edtcompanyinspolicy", CompanyInsurancePolicy, "Policy No.", "Company, Insurance"),
    encoded("edtcompanyinscompany", CompanyInsuranceCompany, "Company", "Company, Insurance"),
    encoded("edtcompanyinsaddress", CompanyInsuranceAddress, "Address", "Company, Insurance"),
    encoded("edtcompanyinscity", CompanyInsuranceCity, "City, State, Zip", "Company, Insurance"),
    encoded("edtcompanyinsagent", CompanyInsuranceAgent, "Agent", "Company, Insurance"),
    encoded("edtcompanyinsphone", CompanyInsurancePhone, "Phone", "Company, Insurance"),
    encoded("edtcompanyinsemail", CompanyInsuranceEmail, "Email", "Company, Insurance"),
    encoded("edtcompanyinslimit", CompanyInsuranceLimit, "Coverage limits", "Company, Insurance"),
    encoded("esmtppassword", EmailSMTPPassword, "SMTP password", "Email", true),

    // Module switches
    module("cbModule1", ModuleSQL, "mbtn3"),
    module("cbModule2", ModuleSites, "mbtn47", "spkpanel18"),
    module("cbModule3", ModuleDocuments, "mbtn12", "spkpanel7"),
    module("cbModule4", ModuleDatabaseImport, "mbtn21"),
    module("cbModule5", ModuleComparison, "btnComparison"),
    module("cbModule6", ModuleMessage, "mbtn4", "spkpanel9"),
    module("cbModule7", ModuleOdometer, "mbtn43"),
    module("cbModule8", ModuleTire, "mbtn33"),
    module("cbModule9", ModuleTrip, "mbtn34"),
    module("cbModule10", ModuleAccident, "mbtn36"),
    module("cbModule11", ModuleBreakdown, "mbtn37"),
    module("cbModule12", ModuleNote, "mbtn44"),
    module("cbModule13", ModuleReliability, "mbtn46"),
    module("cbModule14", ModuleOnlineData, "mbtn74"),
    module("cbModule16", ModuleTravelOrder, "btnTravelOrder"),
    module("cbModule17", ModuleFuelPrice, "mbtn24"),
    module("cbModule18", ModuleIncome, "mbtn35"),
    module("cbModule19", ModulePurchaseOrder, "mbtn17"),
    module("cbModule20", ModuleWorkOrder, "mbtn41"),
    module("cbModule21", ModuleDepreciation, "mbtn22"),
    module("cbModule22", ModuleLoan, "mbtn23"),
    module("cbModule23", ModuleConsumptions, "", "SpkPane3"),
    module("cbModule24", ModuleFleet, "btnFleet"),

    // Panel switches
    panel("cbTripSubModule", TripSubModule, "Trip additional cost module", "pnlCost1"),
    panel("cbTireSubModule", TireSubModule, "Tire additional cost module", "pnlCost"),
    panel("cbaccidentSubModule", AccidentSubModule, "Accident additional cost module", "pnlCost2"),
    panel("cbBreakdownSubModule", BreakdownSubModule, "Breakdown additional cost module",
          "pnlCost3"),
    panel("cbServiceSubModule", ServiceSubModule, "Service additional part module", "pnPObottom1"),
    panel("cbShowActiveVehicle", ShowActiveVehicle,
          "Show the active vehicle picture on the toolbar", "tbpicturepanel"),

    // Handlers of their own
    {.name = L("defdecimal"),
     .kind = ControlKind::Edit,
     .family = Family::Single,
     .key = &DefaultDecimalValue.def,
     .tab = L("Variables"),
     .caption = L("Decimal"),
     .upDownMax = 4},
    {.name = L("cbdefaultdateformat"),
     .kind = ControlKind::CheckBox,
     .family = Family::Single,
     .key = &UseDefaultDateFormat.def,
     .tab = L("Application"),
     .caption = L("use default setting of operating system"),
     .initiallyChecked = true},
    {.name = L("cbdateformat"),
     .kind = ControlKind::ComboBox,
     .family = Family::Single,
     .key = &DefaultDateFormat.def,
     .tab = L("Application"),
     .caption = L("Date format"),
     .items = kDateFormats},
    {.name = L("cbdateseparator"),
     .kind = ControlKind::ComboBox,
     .family = Family::Single,
     .key = &DefaultDateSeparatorFormat.def,
     .tab = L("Application"),
     .caption = L("Date separator"),
     .items = kDateSeparators},

    // Settings page controls without a change handler here: the style list
    // (its handler belongs to the ribbon), the edits that the folder button,
    // the apply button and the start-up sequence fill.
    {.name = L("toolbarstyle"),
     .kind = ControlKind::ComboBox,
     .family = Family::None,
     .key = &ToolbarStyle.def,
     .tab = L("Appearance"),
     .items = kToolbarStyleTexts},
    plainEdit("edtDefaultAttachmentFolder", AttachmentFolderName, "Default attachment folder",
              "Application"),
    plainEdit("edtDatabase", DatabaseName, "", "Database"),
    plainEdit("aval", A_Offset, "A", "Odometer Accuracy"),
    plainEdit("tval", T_Offset, "T", "Odometer Accuracy"),
    plainEdit("res", O_Offset, "O", "Odometer Accuracy"),

    // Controls of other pages. The limit edits' handlers belong to the
    // reminders page, which attaches them.
    otherEdit(Page::VehicleReminders, Family::None, "limit1", LimitGreen, "100"),
    otherEdit(Page::VehicleReminders, Family::None, "limit2", LimitYellow, "75"),
    otherEdit(Page::VehicleReminders, Family::None, "limit3", LimitRed, "25"),
    otherEdit(Page::VehicleReminders, Family::None, "limit4", LimitGrey, "0"),
    otherEdit(Page::PartsUsed, Family::EditToKey, "edtlastdays", RecurrPartCheckDay, "365"),
    otherEdit(Page::PartsUsed, Family::EditToKey, "edtrepeated", RecurrPartRepeated, "5"),
    otherEdit(Page::OnlineData, Family::None, "edOnlineUsername", OnlineUN),
    otherEdit(Page::OnlineData, Family::None, "edOnlinePassword", OnlinePW, "", true),
};

// The cost switches come from a table of their own and are appended here, so each of them is
// listed only once and follows every fixed row. Copying the rows into the vector is cheap and
// harmless: names, keys and item lists are views or pointers to data that lives elsewhere and does
// not move.
std::vector<ControlDef> makeControls() {
    std::vector<ControlDef> controls(std::begin(kControls), std::end(kControls));
    for (const CostSwitchDef& d : costSwitchTable())
        controls.push_back(costSwitch(d));
    return controls;
}

} // namespace

std::span<const ControlDef> settingsControlTable() {
    // Built on the first call and kept until the program ends, so spans and row pointers handed
    // out earlier stay valid. Returning a fresh copy on each call would break
    // SettingsControls::indexOf, which subtracts the table's start from a pointer obtained by
    // another call.
    static const std::vector<ControlDef> controls = makeControls();
    return controls;
}

// Goes through the rows from the start, which is quick enough for a table of this size.
const ControlDef* findSettingsControl(QAnyStringView name) {
    const std::span<const ControlDef> controls = settingsControlTable();
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [&](const ControlDef& c) { return c.name == name; });
    // `&*it` gives the address of the row inside the table, not of a copy, so callers may keep the
    // pointer and work out the row number from it.
    return it == controls.end() ? nullptr : &*it;
}

// The order equals that of the items of "toolbarstyle", so the combo box's index can be used
// directly as a position here, once -1 for "nothing selected" has been ruled out.
std::span<const ToolbarStyleItem> toolbarStyleItems() {
    return kToolbarStyles;
}
