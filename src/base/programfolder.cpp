/*
 * Resolves the base folders to cleaned absolute paths; only the user's folder can be redirected.
 */
#include "base/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString programFolder() {
    const QString home = qEnvironmentVariable("RODAVO_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    return shippedFolder();
}

QString shippedFolder() {
    if (QCoreApplication::instance())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    // With no application object yet, the running executable's own link is resolved instead.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}
