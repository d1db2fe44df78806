/*
 * Looks up message texts by id for a dialog and rewrites file filters for Qt.
 */
#include "base/dialogs.h"

#include "base/texttable.h"

Dialogs::Button Dialogs::showMessage(const TextTable& texts, const char* captionId,
                                     const char* textId, Kind kind, Buttons buttons) {
    return message(texts.text(captionId), texts.text(textId), kind, buttons);
}

int Dialogs::modal(QObject& /*window*/) {
    return 0;
}

QString toQtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Walks description and pattern pairs; a last description without patterns is dropped, so
    // "A|*.a|B" gives "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}
