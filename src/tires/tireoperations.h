#pragma once

#include "core/exceptions.h"
#include "data/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <set>

class Connection;
struct FormatSettings;

// What happens to a tire of the inventory (TIRES) on a vehicle: mounting,
// dismounting, inspections, repairs and other work, each logged as one
// TIRETRACK row, and the covered distance built from those rows. Every
// operation checks its values first and writes the tire's row and its
// TIRETRACK row in one transaction: both are stored or neither.
namespace tireops {

// An operation the rules refused, with the text-table ids of the message
// the user is shown (caption and text). Nothing was written.
class TireRefused : public EDatabaseError {
public:
    TireRefused(QString captionId, QString textId);
    const char* className() const override { return "TireRefused"; }
    const QString& captionId() const { return captionId_; }
    const QString& textId() const { return textId_; }

private:
    QString captionId_;
    QString textId_;
};

// Who works and when, and how numbers are written.
struct Context {
    Connection& db;
    QString user;
    QDateTime now;
    const FormatSettings& fs;
};

// The values of an operation panel as the user typed or picked them. The
// numbers are texts in the program's format; an empty one stores nothing.
struct Panel {
    QDate date;
    QString odometer;
    QString cost;
    QString tread;
    QString pressure;
    QString technician; // empty: none
    QString garage;
    QString note;
};

enum class Kind { Mount, Dismount, Inspection, Repair, Other };

// The positions tires of the inventory take on the vehicle.
std::set<int> takenPositions(Connection& db, const QString& vehicle);

// Puts the tire (TIRES.ID) in stock onto the free position of the vehicle
// and logs the mount. Refused: an odometer or cost missing (msg_37), a tire
// no longer in stock or a position taken meanwhile. A panel number that is
// not a number throws EConvertError before anything is written.
void mount(const Context& c, std::int64_t tireId, const QString& vehicle, int position,
           const Panel& panel, const QString& operationName);

// Takes the tire off the vehicle and logs the dismount with the distance
// covered since the tire's latest mount; returns that distance (none when
// the tire has no mount row). Refused: an odometer or cost missing
// (msg_37), an odometer below the latest mount's (msg_183), a tire that is
// not on the vehicle.
std::optional<double> dismount(const Context& c, std::int64_t tireId, const QString& vehicle,
                               const Panel& panel, const QString& operationName);

// Logs an inspection, repair or other work on a tire mounted on the
// vehicle, linked to the trip `tripId` when given (MID 9), whichever
// vehicle made it. The tire's row gets new modified stamps. Refused: an
// odometer or cost missing, for Other a missing name (msg_37), a trip no
// longer stored.
void recordWork(const Context& c, Kind kind, std::int64_t tireId, const QString& vehicle,
                const Panel& panel, const QString& operationName,
                std::optional<std::int64_t> tripId);

// The distance of the tire's completed mounting periods: the sum of its
// TIRETRACK mileages; none when no row has one.
std::optional<double> completedMileage(Connection& db, const QString& tireCode);

// The mileage a Save of the inventory stores: the completed periods' sum,
// but a mounted tire keeps a larger mileage (one that counts its running
// period); without a sum the stored value stands.
Value savedMileage(const std::optional<double>& completed, const Value& stored, bool mounted);

// The odometer and vehicle of the tire's latest mount; none without one.
struct MountStart {
    double odometer = 0;
    QString vehicle;
};
std::optional<MountStart> latestMount(Connection& db, const QString& tireCode);

// The statement of the trips a tire operation may be linked to: those of
// every vehicle, or only the open ones. A trip is open unless its CLOSED is
// set: empty, NULL and 0 count as open, as in the old tire page's list.
QString tripsToLinkSql(bool onlyOpen);

} // namespace tireops
