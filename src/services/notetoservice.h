#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Connection;
class Value;

// Services made from a vehicle's note. The service is always a new row; it
// names the note it came from by MID 16 and SID = the note's ID, and the
// note itself is not changed.
namespace notetoservice {

inline constexpr int kNoteModule = 16;

struct NoteRef {
    std::int64_t id = 0;
    QString name;
    std::optional<double> odometer;
};

// The answers to the two questions of "Create Service", read as typed
// (empty when left empty).
struct Answers {
    std::optional<double> odometer;
    std::optional<QDate> date;
};

// Makes a repair service (TYPE 2) of the vehicle from the note: DATE is the
// date answer (today when empty), ODOMETER the odometer answer (empty stays
// empty), NAME the note's name, with MID, SID and the stamps; written whole
// or not at all. Returns the new service's ID, or none when both answers are
// empty (nothing is written).
std::optional<std::int64_t> createService(Connection& db, const NoteRef& note,
                                          const QString& vehicle, const Answers& answers,
                                          const QDate& today, const QString& user,
                                          const QDateTime& now);

// The values "Create Maintenance" writes into the service begun for the
// note: MID, SID, DATE (today), NOTE (the word for "Note", a blank and the
// note's ID), NAME and ODOMETER (NULL when the note has none).
std::vector<std::pair<QString, Value>>
maintenanceValues(const NoteRef& note, const QString& noteWord, const QDate& today);

} // namespace notetoservice
