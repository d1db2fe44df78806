// The probe preloaded into the program (LD_PRELOAD) by the process
// benchmark. When the application object is made it reads its script and
// starts the driver; without the script's variable it does nothing (the
// statement trace in probetrace.cpp stays off as well).

#include "probedriver.h"
#include "probeprotocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <cstdio>

namespace {

void installProbe() {
    const QString script = qEnvironmentVariable(probe::kScriptVariable);
    if (script.isEmpty())
        return;
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "probe: cannot read %s\n", qPrintable(script));
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    auto* driver = new ProbeDriver(lines, qEnvironmentVariableIntValue(probe::kReportFdVariable),
                                   qEnvironmentVariableIntValue(probe::kAckFdVariable));
    // Once the event loop runs: the application is still being made now.
    QMetaObject::invokeMethod(
        driver, [driver] { driver->start(); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
