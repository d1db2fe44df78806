#include "ui/recorddeclaration.h"

RecordDeclaration::ButtonNames RecordDeclaration::buttonNames() const {
    if (buttons)
        return *buttons;
    return {QStringLiteral("btnNew") + record, QStringLiteral("btnSave") + record,
            QStringLiteral("btnDelete") + record, QStringLiteral("btnCancel") + record,
            QStringLiteral("btnRefresh") + record};
}
