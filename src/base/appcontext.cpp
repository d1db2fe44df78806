#include "base/appcontext.h"

#include <QDir>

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
