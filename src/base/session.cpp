/*
 * Grants an operation by finding its letter in a list like ",N,S,D,".
 */
#include "base/session.h"

bool Session::HasRight(char letter) const {
    if (UserRights.isEmpty() || UserIsAdmin)
        return true;
    const QString needle = QStringLiteral(",%1,").arg(QLatin1Char(letter));
    return UserRights.contains(needle, Qt::CaseSensitive);
}
