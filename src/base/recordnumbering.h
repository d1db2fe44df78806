#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class Connection;
class Dialogs;
class ErrorReport;
class MainIni;
class TextTable;

// Record codes (trip, tire, part, purchase order, work order, service item,
// travel order) are a prefix and a running number shared by all of them,
// kept in SETTINGS.RECORDID.

// `number` in decimal, filled with leading zeros up to `autoIdLength` digits,
// but only while it has fewer digits than `recordIdLength`.
QString padRecordNumber(std::int64_t number, int autoIdLength, int recordIdLength);

// Takes the next number in one statement, so two copies of the program on
// one file never get the same one. nullopt when RECORDID is missing or empty;
// EConvertError when it is not a whole number.
std::optional<std::int64_t> takeNextRecordNumber(Connection& db);

// The New buttons' numbering: the next number, padded by the settings
// AutoIDLength and RecordIdLength. When no number can be had, the user is
// told (missing number) or the error is reported, and nullopt tells the
// caller to write no code at all.
std::optional<QString> AutoRecordID(Connection& db, const MainIni& ini, Dialogs& dialogs,
                                    const TextTable& texts, ErrorReport& report);
