/*
 * Supplies the query for a vehicle's pictures and stores a file's content and path in an existing
 * PICTURE row.
 */
#include "vehicles/vehiclepictures.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/statement.h"

#include <QDir>
#include <QFile>

namespace vehiclepictures {

QString pictureListSql() {
    return QStringLiteral("SELECT * FROM PICTURE WHERE VEHICLEID = :vehicle");
}

void attachFile(Connection& db, std::int64_t id, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    // readAll reports no failure itself and may return only part of the file, so the error state
    // is checked before anything reaches the database. Otherwise a shortened picture could replace
    // the stored one.
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    Statement update = db.prepare(
        QStringLiteral("UPDATE PICTURE SET PICTURE = :PICTURE, PATH = :PATH WHERE ID = :ID"));
    update.bind(u":PICTURE", Value(content));
    update.bind(u":PATH", Value(path));
    update.bind(u":ID", Value(static_cast<long long>(id)));
    update.step();
}

} // namespace vehiclepictures
