#pragma once

#include <QString>

// The folder of what the user owns (Rodavo.ini, database/): the executable's
// folder, or RODAVO_HOME when that environment variable is set. Returned
// without a trailing separator.
QString programFolder();

// The folder of what ships with the program (languages/, report templates):
// always the executable's folder, whatever RODAVO_HOME says, since the
// program is installed there. Returned without a trailing separator.
QString shippedFolder();
