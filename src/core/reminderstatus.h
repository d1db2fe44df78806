#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

struct FormatSettings;

// The rules of a reminder that need no database: how much of its range is
// left, whether it has started, when an item counts as due, which colour a
// status takes and what the reminder editor accepts.
namespace reminderstatus {

// What is kept of a reminder's range: DUE (what is left, days or distance),
// MAXIMUM (the range), STATUS (DUE in percent of MAXIMUM; 100 before the
// start, 0 once expired) and RUN (the range has started).
struct Computed {
    int due = 0;
    int maximum = 0;
    int status = 0;
    bool run = false;

    friend bool operator==(const Computed&, const Computed&) = default;
};

// A date reminder from `start` to `end` seen on `today`; none unless both
// dates are valid.
std::optional<Computed> dateStatus(const QDate& start, const QDate& end, const QDate& today);

// An odometer reminder from `start` to `end` with the vehicle at `current`;
// none while the vehicle has no reading (current 0 or less).
std::optional<Computed> odometerStatus(double start, double end, double current);

// The due tests of the due-item scan. A date item is due from `marginDays`
// days before its date on (overdue items too); an odometer item from
// `margin` below its odometer on, but never for a vehicle without readings.
bool dateDue(const QDate& field, const QDate& today, int marginDays);
bool odometerDue(double field, double current, double margin);

// The reminder editor's values as typed; an empty text is a missing value.
struct Editor {
    QString name;
    QString startDate, endDate;         // as typed; empty when not filled
    QString startOdometer, endOdometer; // as typed; empty when not filled
};

// Why Save refuses a reminder, in the order the checks run.
enum class Refusal {
    MissingName,      // msg_39
    MissingStart,     // neither a start date nor a start odometer: msg_39
    MixedKinds,       // a date and an odometer: msg_239
    MissingEnd,       // a start without its end: msg_39
    EndNotAfterStart, // msg_238
};

// The first check the editor's values fail; none when the reminder may be
// saved. Dates are read with the program's date format, odometers as numbers.
std::optional<Refusal> saveRefusal(const Editor& editor, const FormatSettings& fs,
                                   const QDate& today);
// The text id of a refusal; the caption is always msg_1.
const char* refusalTextId(Refusal refusal);

// The status colours of a reminder list (the states New, In progress, Close
// to the deadline and Expired).
enum class StatusColour { Green, Yellow, Red, Grey };

struct Limits {
    double yellow = 75;
    double red = 25;
    double grey = 0;
};

// The colour of a reminder of `status` percent: green, then yellow at or
// below the yellow limit, red at or below the red limit, grey at or below
// the grey limit (the last one that holds).
StatusColour statusColour(double status, const Limits& limits);

// The colour values of the states, as $BBGGRR.
std::uint32_t colourValue(StatusColour colour);

// What a reminder list's row colour depends on.
struct RowFacts {
    bool active = true;
    bool dateKind = false;     // both dates filled
    bool odometerKind = false; // both odometers filled
    double status = 0;
};

// The background of a reminder row when the grids are coloured, as
// $BBGGRR: grey for an inactive row, the status colour for a row of either
// kind; none for a row of neither kind.
std::optional<std::uint32_t> rowBackground(const RowFacts& row, const Limits& limits);

// A limit edit's text as a value to store: none when it lies above 100.
// A text that does not read as a number throws EConvertError.
std::optional<double> storedLimit(const QString& text, const FormatSettings& fs);

} // namespace reminderstatus
