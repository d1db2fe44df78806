/*
 * Gives a test a temporary folder with simple file access, reporting a failed creation or write as
 * a test failure.
 */
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TempFolder::TempFolder() {
    if (!dir_.isValid())
        ADD_FAILURE() << "cannot create a temporary folder: " << dir_.errorString().toStdString();
}

TempFolder::~TempFolder() {
    // Runs before dir_ is destroyed, so the process has left the folder when it is removed.
    if (!previousCurrent_.isEmpty())
        QDir::setCurrent(previousCurrent_);
}

void TempFolder::enter() {
    // A second enter() keeps the folder remembered first.
    if (previousCurrent_.isEmpty())
        previousCurrent_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
}

QByteArray TempFolder::read(const QString& name) const {
    QFile f(file(name));
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TempFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << file(name).toStdString();
}
