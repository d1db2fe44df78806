#pragma once

#include <QDateTime>
#include <QString>

class AppContext;
class Connection;
class TextTable;
struct FormatSettings;
struct FuelSummary;

// The odometer register: one log of readings per vehicle (ODOREADING), fed by
// every record that carries an odometer value and by readings typed on the
// Odometer page. Rows are only appended or deleted, never edited. Nothing
// here shows a dialog or catches: failures go to the calling handler.
namespace odoregister {

// One reading to store. The value is a number; the caller converts a typed
// or displayed text with the current formats before it gets here.
struct Reading {
    QString vehicle; // the vehicle's IDNAME
    double value = 0;
    QString source; // the record type's word in the user's language: "Fuel", "User input" ...
};

// Who stores a reading and when: CREATEDBY, CREATEDON, and the reading's
// DATE, which is the day of registration (not the date of the source record).
struct Stamp {
    QString user; // the name in the first panel of the status bar
    QDateTime now;
};

// OdoReading: appends the reading unless the vehicle already has one of the
// same day with the same value and source. The check and the append run in
// one transaction. True when a row was appended; a duplicate changes
// nothing, so the caller leaves its displays alone too.
bool registerReading(Connection& db, const Reading& reading, const Stamp& stamp);

// Appends the reading as it is, without the duplicate check (a reading
// typed by hand on the Odometer page).
void appendReading(Connection& db, const Reading& reading, const Stamp& stamp);

// Deletes every reading of one vehicle (no other vehicle's) in one
// transaction; returns how many rows went.
int deleteVehicleReadings(Connection& db, const QString& vehicle);

// The texts of the Main page's odometer box.
struct BoxTexts {
    QString covereddistance;
    QString firstodometer;
    QString firstodosource;
    QString odometer;
    QString actualodosource;

    bool operator==(const BoxTexts&) const = default;
};

// What the box shows with no working vehicle: no figures, and "..." beside
// the two odometers.
BoxTexts noVehicleBox();

// What the odometer box shows for `vehicle`, given what it shows now.
// Without a vehicle, or for a vehicle without any reading, the box keeps its
// texts (the fill-up summary written before stays, and the purchase odometer
// is not shown). Otherwise:
//   odometer        the highest reading; actualodosource msg_121 + " " + its
//                   SOURCE (the earliest stored of equal readings);
//   firstodometer   the lowest reading, with its source likewise, or the
//                   vehicle's PURCHASEODOMETER with msg_121 + " " + msg_59
//                   when that is below the lowest reading;
//   covereddistance last minus first, "0" when they are equal.
// Numbers are written with FloatToStr in the given formats.
BoxTexts odometerSummary(Connection& db, const QString& vehicle, const BoxTexts& current,
                         const TextTable& texts, const FormatSettings& fs);

// CalcOdo: the working vehicle's odometer box (app.session.working.box)
// becomes the summary of its readings, as odometerSummary makes it from what
// the box holds now (with no working vehicle, noVehicleBox), and whoever
// shows the box shows it again. A failure is
// reported under "CalcOdo" and goes no further.
void CalcOdo(AppContext& app);
// The same within a handler that reports its failures under its own name
// (the Main page's vehicle pick).
void summariseWorkingVehicle(AppContext& app);
// FuelStat's part of the box: the highest and the lowest odometer of the
// working vehicle's fill-ups, each with its source caption (msg_121 + " " +
// msg_60, or "..."), and the distance between them; whoever shows the box
// shows it again.
void showFillUpSummary(AppContext& app, const FuelSummary& summary);

// OdoReading: the reading a save registers, as a step of the save's own
// commit. It is registered (registerReading, stamped with the status user
// and now); a stored reading of the working vehicle is its last odometer,
// with the bare source word beside it until the next summary adds the
// prefix. A reading of another vehicle (saved on the Vehicle page), or one
// saved while no vehicle is picked, leaves the box as it is. A failure is reported
// under "OdoReading" and goes no further.
void registerSavedReading(AppContext& app, const Reading& reading);

} // namespace odoregister
