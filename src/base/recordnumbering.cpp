/*
 * Draws the next record number from the RECORDID setting and formats it as a code. AutoRecordID
 * runs takeNextRecordNumber and pads its result, all within guarded.
 */
#include "base/recordnumbering.h"

#include "base/dialogs.h"
#include "base/errorreport.h"
#include "base/guarded.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "data/connection.h"

// Pads with zeros to autoIdLength, but only a number shorter than recordIdLength: 42 with lengths
// 6 and 10 gives "000042", with 6 and 2 it stays "42". Nothing is ever cut off.
QString padRecordNumber(std::int64_t number, int autoIdLength, int recordIdLength) {
    QString s = QString::number(number);
    if (s.size() < recordIdLength && autoIdLength > s.size())
        s.prepend(QString(autoIdLength - s.size(), QLatin1Char('0')));
    return s;
}

// Raises the setting and reads it back in one statement: "41" becomes "42", and 42 is returned. At
// most 18 digits are accepted, so the addition cannot overflow.
std::optional<std::int64_t> takeNextRecordNumber(Connection& db) {
    // Only a whole number is counted on; anything else is left for the
    // checks below to name.
    Statement next = db.prepare(QStringLiteral(
        "UPDATE \"SETTINGS\" SET \"VALUE\" = CAST(CAST(TRIM(\"VALUE\") AS INTEGER) + 1 AS TEXT) "
        "WHERE \"PARAMETER\" = 'RECORDID' AND TRIM(\"VALUE\") <> '' "
        "AND TRIM(\"VALUE\") NOT GLOB '*[^0-9]*' AND length(TRIM(\"VALUE\")) < 19 "
        "RETURNING \"VALUE\""));
    if (next.step()) {
        const std::int64_t number = next.value(0).toInt64(0);
        // Steps to the end so that the UPDATE is completed.
        while (next.step()) {
        }
        return number;
    }
    Statement current = db.prepare(
        QStringLiteral("SELECT \"VALUE\" FROM \"SETTINGS\" WHERE \"PARAMETER\" = 'RECORDID'"));
    if (!current.step())
        return std::nullopt;
    const QString value = current.value(0).toString();
    if (value.trimmed().isEmpty())
        return std::nullopt;
    throw EConvertError(QStringLiteral("\"%1\" is an invalid integer").arg(value));
}

std::optional<QString> AutoRecordID(Connection& db, const MainIni& ini, Dialogs& dialogs,
                                    const TextTable& texts, ErrorReport& report) {
    // Assigned last, so a missing number or an exception leaves it empty.
    std::optional<QString> code;
    guarded(report, "AutoRecordID", [&] {
        const std::optional<std::int64_t> number = takeNextRecordNumber(db);
        if (!number) {
            dialogs.showMessage(texts, "msg_1", "msg_127", Dialogs::Kind::Error, Dialogs::Ok);
            return;
        }
        code =
            padRecordNumber(*number, ini.getInt(keys::AutoIDLength), ini.get(keys::RecordIdLength));
    });
    return code;
}
