#include "services/notetoservice.h"

#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/plausiblevalues.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"

namespace notetoservice {

namespace {

QString storedDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<double> readOdometer(const QString& text, const FormatSettings& fs) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const double value = StrToFloat(text.trimmed(), fs);
    if (!plausible::inRange(value))
        throw EConvertError(
            QStringLiteral("\"%1\" is not a valid odometer value.").arg(text.trimmed()));
    return value;
}

} // namespace

std::optional<std::int64_t> createService(Connection& db, const NoteRef& note,
                                          const QString& vehicle, const Answers& answers,
                                          const FormatSettings& fs, const QDate& today,
                                          const QString& user, const QDateTime& now) {
    if (answers.odometer.trimmed().isEmpty() && answers.date.trimmed().isEmpty())
        return std::nullopt;
    const QDate date =
        answers.date.trimmed().isEmpty() ? today : StrToDate(answers.date.trimmed(), fs, today);
    const std::optional<double> odometer = readOdometer(answers.odometer, fs);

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
