#pragma once

#include "base/settingskeys.h"
#include "data/datasetdefinition.h"
#include "data/value.h"
#include "ui/datasetmodel.h"
#include "ui/listfilters.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct GridColourRule;
struct GridSortRule;

// How a page's list departs from the record convention. The kinds of list
// the pages have are named below (recordlist).
struct RecordListPolicy {
    bool stamps = true;          // CREATEDBY/CREATEDON, MODIFIEDBY/MODIFIEDON
    bool postOnNew = true;       // New posts the new row into the pending changes
    bool restoreRow = true;      // Save, Cancel, Refresh return to the row number
    bool confirmOnHome = true;   // Home asks before dropping pending edits
    bool listsOnRowClick = true; // a stored row's click refills the combo boxes
    // Each showing of the page runs the row handler, also for a row it
    // has seen (its buttons may have been turned off since).
    bool rowHandlerOnShow = false;
    // A key press in the list grid selects the row as a click does,
    // whichever key it is.
    bool keysSelectRow = false;
    // Leaving a row while Save is enabled (after start-up) warns that its
    // unsaved changes are dropped (msg_240) and drops them.
    bool scrollGuard = false;
    // New while a new row is not saved yet saves it first, as Save does,
    // then adds another: values typed one after the other in the list each
    // get a row of their own. Otherwise a second New keeps the new row.
    bool newSavesNewRow = false;
};

namespace recordlist {
// The records of their own page: the convention.
inline constexpr RecordListPolicy kRecords{};
// The main lists (Fuel, Service, People ...): a key press selects the row.
inline constexpr RecordListPolicy kMainRecords{.keysSelectRow = true};
// The Vehicle page's list: a main list that also guards its unsaved row.
inline constexpr RecordListPolicy kVehicles{.keysSelectRow = true, .scrollGuard = true};
// Rows whose pending edits Home drops without asking: those of another
// page's row (a vehicle's reminders, a person's trainings) and bookings.
inline constexpr RecordListPolicy kDetails{.confirmOnHome = false};
// A vehicle's rows (pictures, reminders, licences ...): details whose
// unsaved row is guarded.
inline constexpr RecordListPolicy kVehicleDetails{.confirmOnHome = false, .scrollGuard = true};
// Values edited in place (the Variables page's lists): no stamps, New posts
// nothing, no row is returned to, Home does not ask, and New saves the value
// being typed before it adds the next.
inline constexpr RecordListPolicy kValues{.stamps = false,
                                          .postOnNew = false,
                                          .restoreRow = false,
                                          .confirmOnHome = false,
                                          .newSavesNewRow = true};
} // namespace recordlist

// When New and Save test the vehicle of the record (see
// RecordDeclaration::vehicle).
struct VehicleChecks {
    bool beforeClosedTest = false; // Save tests the vehicle before the closed row
    bool warnAtNew = false;        // New warns (msg_36) without one; Current always does
    // VehicleRow: New does nothing without a stored vehicle row; when
    // false, New begins the record anyway and Save refuses it (msg_72).
    bool storedRowAtNew = true;
};

namespace vehiclechecks {
// Save tests the closed row first; New warns only for the Main page's
// vehicle and needs a stored vehicle row.
inline constexpr VehicleChecks kConvention{};
inline constexpr VehicleChecks kFirst{.beforeClosedTest = true};
inline constexpr VehicleChecks kWarnAtNew{.warnAtNew = true};
inline constexpr VehicleChecks kFirstWarnAtNew{.beforeClosedTest = true, .warnAtNew = true};
// New begins the record without a stored vehicle row; Save refuses it.
inline constexpr VehicleChecks kSaveTestsRow{.storedRowAtNew = false};
} // namespace vehiclechecks

// Where the button bar shows Delete and what New does to it.
struct DeleteButtonPolicy {
    bool last = false;      // after Refresh instead of after Save
    bool keptAtNew = false; // New leaves it as it was instead of turning it off
};

namespace deletebutton {
inline constexpr DeleteButtonPolicy kConvention{};
inline constexpr DeleteButtonPolicy kLast{.last = true};
} // namespace deletebutton

// How a record page (RecordPage) differs from the convention: its page,
// dataset and buttons, the controls it tests and fills in, and the
// departures of its kind of list. A page's registration names the same
// declaration, so what follows from it is written once.
struct RecordDeclaration {
    // How Save and Delete treat a stored CLOSED row while ClosedFrozen is on.
    enum class ClosedRows {
        Editable,    // as any other row
        SaveRefused, // Save refuses it, Delete does not
        SaveAndDeleteRefused,
    };
    enum class VehicleBinding {
        None,
        Current,    // VEHICLEID is the Main page's vehicle
        VehicleRow, // VEHICLEID is IDNAME of the current row of tblVehicle
    };
    enum class SiteBinding {
        None,
        Current, // New stores the Main page's site; the row restore's second step
    };
    // What Save writes in one commit.
    enum class Commit {
        RowOnly, // the row; the page's own writes and the reading commit apart
        // The row with what the page writes before and after it
        // (beforePost, afterCommit) and the odometer reading: none of it
        // reaches the database without the rest. The hooks must then show
        // no dialog.
        Whole,
    };
    struct Required {
        QString control;
        const char* captionId = "msg_1";
        const char* textId = "msg_39";
    };
    struct OdometerField {
        QString field;
        const char* sourceTextId; // msg_60 "Fuel", msg_63 "Trip" ...
    };
    struct RecordCode {
        QString field;               // TRIPID, WOID ...
        const keys::TextKey* prefix; // TripPrefix ...
    };
    struct Default {
        QString field;
        Value value;
        bool today = false; // today's date instead of the value
    };
    // Names of the five buttons; empty: built from the record name
    // (btnNewIncome ... btnRefreshIncome). A page without one names none.
    struct ButtonNames {
        QString newButton, saveButton, deleteButton, cancelButton, refreshButton;
    };
    // A picture of the record with its two link labels: Change takes a
    // picture file into the edited row, Clear removes the picture.
    struct Picture {
        QString control;     // the PictureField (picpeople)
        QString changeLabel; // lblchangepeoplepic
        QString clearLabel;  // lblclearpeoplepic
        // Further PictureFields that show the same picture and take no edits
        // (DBImage1 beside the Part page's buttons): bound to the field too,
        // and following Change and Clear at once.
        QStringList views = {};
    };

    // The five buttons' names: the declared ones, or those built from the
    // record name.
    ButtonNames buttonNames() const;
    // The name of its dataset (tblIncome).
    QString datasetName() const { return QLatin1String(dataset->name); }

    QString page;                               // object name of the page (tab23)
    const DatasetDefinition* dataset = nullptr; // the data module's (tblIncome); writes its table
    QString record;                             // Income: names the buttons and their handlers
    std::optional<ButtonNames> buttons;
    DeleteButtonPolicy deleteButton = deletebutton::kConvention;
    QString grid;              // the list grid (DBGrid17)
    QStringList gridColumns;   // the fields it shows; empty: every field
    ColumnTitles columnTitles; // its columns' titles, by field
    QString editHandler;       // name of the edit-state handler (dbincometypeChange)
    QString gridHandler;       // name of the row selection (DBGrid17CellClick)
    QString homeButton;        // btnHome14; empty: none
    // The list's First and Last buttons (btnFirst9, btnLast9) and its Export
    // button (btnExport10) with the columns it writes (empty: every column);
    // an empty name: the page has none.
    QString firstButton, lastButton, exportButton;
    QStringList exportColumns;
    QString listLoader; // fills the combo boxes (LoadPeopleLists); empty: none
    QString subTabs;    // switched to its first tab by New; empty: none
    // The three radio buttons beside the list (all5, active5, inactive5) and
    // what the second and the third let through: the rows whose flag is true
    // or false, within the scope. Over CLOSED they read All, Closed, Open,
    // otherwise All, Active, Inactive. None: the page has no such buttons.
    struct ListFilter {
        QStringList radios;
        QString flag;
        FilterScope scope = FilterScope::None;
    };
    std::optional<ListFilter> filter;
    // all<n>, active<n>, inactive<n> over `flag`.
    static ListFilter numberedFilter(int number, const char* flag, FilterScope scope);
    int newTab = 0; // the tab of subTabs that New shows
    // Yellow while creating; the first takes the focus. Empty: those the
    // page's form marks key (form::Builder::key), in the form's order.
    QStringList keyControls;
    std::vector<Required> required; // in the order they are tested
    // Save requires the key controls first, in their order (msg_1, msg_39).
    bool keysRequired = false;
    VehicleBinding vehicle = VehicleBinding::None;
    VehicleChecks vehicleChecks = vehiclechecks::kConvention;
    SiteBinding site = SiteBinding::None;
    ClosedRows closedRows = ClosedRows::Editable;
    std::vector<OdometerField> odometerFields;
    QString odometerVehicleField = QStringLiteral("VEHICLEID");
    // Number fields that, like the odometer fields, Save refuses below 0
    // or above 10^9 (QUANTITY of a fill-up).
    QStringList quantityFields;
    std::optional<RecordCode> recordCode;
    std::vector<Default> defaults;
    std::vector<Picture> pictures;
    RecordListPolicy list = recordlist::kRecords;
    // The dataset whose current row the records belong to (tblPeople for
    // a person's trainings): Refresh puts it back on its row.
    const DatasetDefinition* parentDataset = nullptr;
    Commit commit = Commit::RowOnly;
    // How a title click sorts the grid (null: the titles do not sort)
    // and how its rows are coloured.
    const GridSortRule* sortRule = nullptr;
    const GridColourRule* colourRule = nullptr;
};
