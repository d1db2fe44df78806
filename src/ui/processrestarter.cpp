/*
 * Starts a detached copy of the program with the current arguments, then ends this event loop.
 */
#include "ui/processrestarter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

void ProcessRestarter::restart() {
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program's own path, which startDetached receives separately.
    if (!args.isEmpty())
        args.removeFirst();
    QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
    QCoreApplication::exit(0);
}
