#pragma once

#include <QString>

// The folder the program keeps its files in (Rodavo.ini, database/,
// languages/, doc/): the executable's folder, or RODAVO_HOME when that
// environment variable is set. Returned without a trailing separator.
QString programFolder();
