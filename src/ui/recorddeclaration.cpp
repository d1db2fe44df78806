/*
 * Works out the object names a record page's controls are expected to carry, by appending the
 * record name or a number to fixed prefixes.
 */
#include "ui/recorddeclaration.h"

RecordDeclaration::ButtonNames RecordDeclaration::buttonNames() const {
    // Declared names replace the whole set: one left empty there is not built from the record
    // name.
    if (buttons)
        return *buttons;
    return {QStringLiteral("btnNew") + record, QStringLiteral("btnSave") + record,
            QStringLiteral("btnDelete") + record, QStringLiteral("btnCancel") + record,
            QStringLiteral("btnRefresh") + record};
}

RecordDeclaration::ListFilter RecordDeclaration::numberedFilter(int number, const char* flag,
                                                                FilterScope scope) {
    const QString n = QString::number(number);
    return {{QStringLiteral("all") + n, QStringLiteral("active") + n, QStringLiteral("inactive") + n},
            QString::fromLatin1(flag),
            scope};
}
