/*
 * Starts a second, detached process before asking this one to leave its event loop, and drops the
 * first argument because startDetached takes the program's path separately.
 */
#include "app/processrestarter.h"

#include "core/exceptions.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

void ProcessRestarter::restart() {
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    const QString program = QCoreApplication::applicationFilePath();
    if (!QProcess::startDetached(program, args))
        throw EOSError(QStringLiteral("The program could not be started again (%1)").arg(program));
    QCoreApplication::exit(0);
}
