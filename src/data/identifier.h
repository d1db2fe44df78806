#pragma once

#include <QString>

// A table or column name as SQL text: in double quotes, an inner quote
// doubled, so no name can end the identifier early.
QString quotedIdentifier(const QString& name);
