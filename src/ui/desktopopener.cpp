/*
 * Hands web addresses and local file paths to the desktop's handlers through QDesktopServices.
 */
#include "ui/desktopopener.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopOpener::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

bool DesktopOpener::openFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
