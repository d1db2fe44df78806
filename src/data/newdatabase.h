#pragma once

#include <QString>

// Creates a database file at the current schema version with its seed rows,
// in one transaction, and gives the administrator `admin` the password as a
// salted hash. The automatic-login account `auto-admin` keeps no password.
// Refuses (EInOutError) to touch a file that already exists; on any failure
// the half-made file is removed.
void createDatabase(const QString& path, const QString& adminPassword, int passwordIterations = -1);
