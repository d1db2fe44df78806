#pragma once

#include <QDate>
#include <QString>

#include <optional>

class Connection;
class MainIni;
class Tdbmodule;
struct FormatSettings;
struct Session;

// The database part of the window's first show: where the file is, which
// version it has, which datasets open, and the decisions of the remaining
// start-up steps. The window runs them in order and does the showing.

// The database file named by the settings. The first time the key is
// missing and database/Rodavo.db3 exists in the program folder, that file's
// full path is stored (encoded) and used.
QString configuredDatabasePath(MainIni& ini, const QString& programFolder);

// The VALUE of a SETTINGS row, empty when the row is missing.
QString settingsValue(Connection& db, const QString& parameter);

// The schema version the file reports; nullopt when DBVERSION is missing,
// empty or not a whole number.
std::optional<int> readDbVersion(Connection& db);

// The schema version of the file at `path` when it is newer than the one
// this program knows; nullopt otherwise, also when the file cannot be read
// (opening it the ordinary way then reports why). The file is read on a
// read-only connection, so nothing in it changes.
std::optional<int> newerSchemaVersion(const QString& path);

// Reads the shared switches of SETTINGS into the session (a switch is on
// only when its value is "1").
void readSharedSwitches(Connection& db, Session& session);

// Whether the database version message is due: version checking on, a
// version tied to the database that is not "0", and not the program's.
bool versionMismatch(bool versionControl, const QString& appVersion, const QString& programVersion);

// The backup reminder: stores BackupDay 30 and LastBackup today when they
// are missing, then tells whether today is later than LastBackup + BackupDay.
bool backupReminderDue(MainIni& ini, const FormatSettings& formats, const QDate& today);

// A screen smaller than 1280 x 768 gets a warning.
bool screenTooSmall(int width, int height);

// The support page shows after many starts unless the user hid it.
bool supportPageDue(int starts, bool hideSupportPage);

// The first starts show the Settings page and the language hint.
bool firstStart(int starts);
