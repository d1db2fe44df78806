#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test case, removed afterwards. `enter()` makes it the
// process's current folder until the TempFolder is destroyed.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void enter();

    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
    QString previousCurrent_;
};
