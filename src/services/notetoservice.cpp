/*
 * Turns a vehicle's note into a service in two ways: createService inserts a whole SERVICE row
 * itself, while maintenanceValues only returns column and value pairs for its caller to write.
 * Both link the service to the note through MID and SID, and both write dates through storedDate.
 */
#include "services/notetoservice.h"

#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"

namespace notetoservice {

namespace {

// Gives ISO text, so 5 March 2024 becomes 2024-03-05; in this form text order is also date order.
QString storedDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

std::optional<std::int64_t> createService(Connection& db, const NoteRef& note,
                                          const QString& vehicle, const Answers& answers,
                                          const QDate& today, const QString& user,
                                          const QDateTime& now) {
    // One answer is enough: an odometer alone gives a service dated today, a date alone one
    // without an odometer.
    if (!answers.odometer && !answers.date)
        return std::nullopt;
    const QDate date = answers.date.value_or(today);
    const std::optional<double> odometer = answers.odometer;

    std::vector<NewColumn> columns = {
        {QStringLiteral("DATE"), Value(storedDate(date))},
        {QStringLiteral("VEHICLEID"), vehicle.isEmpty() ? Value() : Value(vehicle)},
        {QStringLiteral("ODOMETER"), odometer ? Value(*odometer) : Value()},
        {QStringLiteral("NAME"), Value(note.name)},
        {QStringLiteral("MID"), Value(kNoteModule)},
        {QStringLiteral("SID"), Value(note.id)},
        {QStringLiteral("TYPE"), Value(QStringLiteral("2"))}};
    addNewRowStamps(columns, user, now);
    return insertRow(db, QStringLiteral("SERVICE"), columns);
}

// Unlike createService it takes the note's own odometer and sets no TYPE. With the word "Note" and
// ID 42, NOTE becomes "Note 42".
std::vector<std::pair<QString, Value>>
maintenanceValues(const NoteRef& note, const QString& noteWord, const QDate& today) {
    return {
        {QStringLiteral("MID"), Value(kNoteModule)},
        {QStringLiteral("SID"), Value(note.id)},
        {QStringLiteral("DATE"), Value(storedDate(today))},
        {QStringLiteral("NOTE"), Value(noteWord + QLatin1Char(' ') + QString::number(note.id))},
        {QStringLiteral("NAME"), Value(note.name)},
        {QStringLiteral("ODOMETER"), note.odometer ? Value(*note.odometer) : Value()},
    };
}

} // namespace notetoservice
