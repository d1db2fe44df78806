/*
 * Ties one run's services together, sends errors of the settings file and the data module to the
 * shared report, and puts the questions about rights and unsaved edits.
 */
#include "base/appcontext.h"

#include "base/settingskeys.h"

#include <QDir>

// Members initialise in declaration order: platform takes p first, and the later ones must read
// platform, not the moved-from p.
AppContext::AppContext(Platform p)
    : platform(std::move(p)), formats(systemFormatSettings()),
      report(platform.dialogs, texts, formats, platform.clock),
      ini(QDir(platform.programFolder).filePath(QStringLiteral("Rodavo.ini")),
          [this](const QString& errClass, const QString& message) {
              report.ShowError(errClass, message, QStringLiteral("MainIniFile"));
          }) {
    db.setErrorSink(
        [this](const QString& errClass, const QString& message, const QString& calledBy) {
            report.ShowError(errClass, message, calledBy);
        });
}

bool AppContext::rightGranted(char letter, const char* textId) {
    if (session.HasRight(letter))
        return true;
    dialogs().showMessage(texts, "msg_12", textId, Dialogs::Kind::Warning, Dialogs::Ok);
    return false;
}

bool AppContext::dropEditsConfirmed() {
    return !ini.get(keys::ConfirmNoSave) ||
           dialogs().showMessage(texts, "msg_156", "msg_155", Dialogs::Kind::Confirmation,
                                 Dialogs::Yes | Dialogs::No) != Dialogs::No;
}
