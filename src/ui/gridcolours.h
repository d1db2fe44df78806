#pragma once

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/datasetdefinition.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

class MainIni;
class Row;

// The colours of the record grids: which background, text colour and weight
// a cell of a grid gets, decided from the row's fields, today and the
// reminder margins. Pure rules; the grid widget asks before painting a cell
// and converts the colour itself.

// A colour as the grids take it: $00BBGGRR (blue, green, red). A value with
// the high bit set names a system colour instead.
using GridColour = std::uint32_t;

namespace gridcolour {
inline constexpr GridColour SelectedBackground = 0xAA7300;
inline constexpr GridColour SelectedText = 0xFFFFFF;
inline constexpr GridColour Black = 0x000000;

inline constexpr GridColour OpenA = 0xFFD5AA;
inline constexpr GridColour ClosedA = 0xDADADA;
inline constexpr GridColour DueSetA = 0xA6ECB0;
inline constexpr GridColour DueSoonA = 0xC1FFFF;
inline constexpr GridColour OverdueA = 0x9393FF;

inline constexpr GridColour OpenB = 0x8EE69B;
inline constexpr GridColour DueSoonB = 0x93FFFF;
inline constexpr GridColour OverdueB = 0x6262FF;
inline constexpr GridColour ClosedB = 0xD4D4D4;

inline constexpr GridColour FuelMissed = 0xCAE4FF;
inline constexpr GridColour FuelPartial = 0xD6F5DB;
inline constexpr GridColour FuelFull = 0xA6ECB0;

// The system's hot-tracking colour (clHotLight).
inline constexpr GridColour HotLight = 0x8000001A;
inline constexpr GridColour SqlCurrentCell = 0x0000FF;
inline constexpr GridColour CurrentCellText = 0xFFFFFF;
} // namespace gridcolour

constexpr bool isSystemColour(GridColour colour) {
    return (colour & 0x80000000u) != 0;
}

// 0xRRGGBB of a colour that is not a system colour.
constexpr std::uint32_t toRgb(GridColour colour) {
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

enum class GridColourKind : std::uint8_t {
    PaletteA,        // open / closed / due set / due soon / overdue
    PaletteB,        // open / closed / due soon / overdue, no colour for a set due
    PartsUsed,       // palette A on the warranty fields, every row open
    Fuel,            // missed, full or partial fill-up
    Stock,           // stock above, at or below zero
    WorkOrderItems,  // closed, past due or open item
    Users,           // ordinary user, built-in or other administrator
    Messages,        // read or unread, coloured whatever ColouredGrid says
    CurrentCellHot,  // editable grids: the current cell in the hot-tracking colour
    CurrentCellRed,  // the SQL result grid: the current cell in red
    SelectedRowOnly, // the selected row's style and nothing else
};

// How a palette rule tells an open row from a closed one.
enum class OpenWhen : std::uint8_t {
    Always,
    FlagSet,   // open while the flag is true (ACTIVE, INUSE)
    FlagClear, // open while the flag is false (CLOSED, INACTIVE)
};

struct GridColourRule {
    const char* grid;
    const DatasetDefinition* dataset; // null where the grid's dataset plays no part
    GridColourKind kind;
    OpenWhen openWhen = OpenWhen::Always;
    const char* flag = nullptr;
    // Due fields; null when the grid has fewer.
    const char* date = nullptr;
    const char* secondDate = nullptr;
    const char* odometer = nullptr;
    // A failure of the rule is also shown in a dialog captioned "Error"
    // (failureDialogText).
    bool failureDialog = false;
};

// The settings the rules read; taken from the settings file each time a grid
// paints, so a change shows at the next repaint.
struct GridColourSettings {
    bool colouredGrid = false;
    int reminderDays = 15;
    int reminderOdometer = 500;
};
GridColourSettings readGridColourSettings(const MainIni& ini);

struct GridColourInputs {
    GridColourSettings settings;
    QDate today;
    // The Main page's current odometer as shown; empty skips every odometer
    // test. Read as a number with `formats` when a test needs it.
    QString currentOdometer;
    FormatSettings formats;
};

struct CellPosition {
    bool rowSelected = false;
    // Editable grids: the cell is selected or focused, and lies in the grid's
    // selected column.
    bool cellSelected = false;
    bool inSelectedColumn = false;
};

// What to paint; an empty colour leaves the grid's own.
struct CellStyle {
    std::optional<GridColour> background;
    std::optional<GridColour> text;
    bool bold = false;
    // The rule failed (a field the row lacks, a value that is no date ...):
    // the colours above are those set before the failure, and the handler
    // reports this under handlerName().
    std::optional<CaughtError> failure;
};

// Runs the grid's rule (when ColouredGrid is on or the rule ignores it), then
// the selected-row style: bold white text on $AA7300, whatever the rule chose.
// A failed rule ends there, without the selected-row style.
CellStyle prepareCell(const GridColourRule& rule, const Row& row, const GridColourInputs& inputs,
                      const CellPosition& position);

// The rules that look only at where the cell is (the current cell, the
// selected row), for a grid whose rows are no dataset records; the other
// kinds paint nothing here.
CellStyle preparePositionCell(const GridColourRule& rule, const CellPosition& position);

// "DBGrid10PrepareCanvas": the name failures are reported under.
QString handlerName(const GridColourRule& rule);
// The text of the dialog a rule with failureDialog shows for a failure
// ("DBGrid42PrepareCanvas: " message " (" class ")"). Empty for the other
// rules.
QString failureDialogText(const GridColourRule& rule, const CaughtError& failure);
