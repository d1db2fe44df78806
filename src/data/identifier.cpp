/*
 * Turns a name into a quoted SQL identifier: a"b becomes "a""b".
 */
#include "data/identifier.h"

QString quotedIdentifier(const QString& name) {
    QString text = name;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}
