/*
 * Keeps whole files inside DOCUMENT rows and builds the statement that lists those rows without
 * their content. Attaching reads the file into memory first, checked against a size limit, and
 * only then writes to the database, so a bad file leaves the table as it was. The functions hold
 * no state: each works on the connection and row ID it is given, and failures to read a file are
 * thrown as EInOutError.
 */
#include "masterdata/documentfile.h"

#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/refusal.h"
#include "core/safefile.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/tables/tabledef.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

namespace documentfile {

namespace {

// For messages only; PATH is stored as the caller passed it.
QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString listSql(bool vehicleOnly, bool activeOnly) {
    const TableDef* table = findTable(u"DOCUMENT");
    QStringList columns;
    // The columns come from the table definition, so a new column joins the list by itself, while
    // a column of type Blob stays out of it.
    for (const ColumnDef& c : table->columns) {
        if (c.type != ColumnType::Blob)
            columns << QLatin1Char('"') + QLatin1String(c.name) + QLatin1Char('"');
    }
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM \"DOCUMENT\"");
    QStringList where;
    if (vehicleOnly)
        where << QStringLiteral("\"VEHICLEID\" = :vehicle");
    if (activeOnly)
        where << QStringLiteral("\"ACTIVE\"");
    // With both flags set the statement ends in WHERE "VEHICLEID" = :vehicle AND "ACTIVE", and the
    // caller has to bind :vehicle; without flags there is no WHERE at all. Equal flags give equal
    // text, which DocumentPage relies on when it compares statements.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

QByteArray readContent(Connection& db, std::int64_t id) {
    Statement st = db.prepare(QStringLiteral("SELECT FILE FROM DOCUMENT WHERE ID = :id"));
    st.bind(u":id", Value(id));
    // A missing row and a row without content both give an empty array; callers cannot tell them
    // apart.
    if (!st.step())
        return {};
    return st.value(0).toByteArray();
}

std::int64_t storedSize(Connection& db, std::int64_t id) {
    // The database measures the content, so it is not loaded just to learn its length. COALESCE
    // turns a NULL FILE into 0, the same answer as for a missing row.
    Statement st =
        db.prepare(QStringLiteral("SELECT COALESCE(LENGTH(FILE), 0) FROM DOCUMENT WHERE ID = :id"));
    st.bind(u":id", Value(id));
    return st.step() ? st.value(0).toInt64(0) : 0;
}

QByteArray readFile(const QString& path, std::int64_t limitBytes) {
    // A folder exists too, so isFile() is asked as well.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw EInOutError(QStringLiteral("File \"%1\" does not exist.").arg(nativePath(path)));
    // The limit itself is allowed: with a limit of 1000, a file of 1000 bytes passes and one of
    // 1001 is refused here without being opened.
    if (info.size() > limitBytes)
        throw EInOutError(QStringLiteral("File \"%1\" is %2 bytes, larger than the %3 bytes a "
                                         "document may hold (setting AttachmentSizeLimit).")
                              .arg(nativePath(path))
                              .arg(info.size())
                              .arg(limitBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(nativePath(path), file.errorString()));
    // The file may have grown since it was measured: read one byte more
    // than allowed to tell.
    const QByteArray content = file.read(limitBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2")
                              .arg(nativePath(path), file.errorString()));
    // With a limit of 1000, up to 1001 bytes were asked for; getting all of them means the file is
    // too large, and nothing is cut off silently.
    if (content.size() > limitBytes)
        throw EInOutError(QStringLiteral("File \"%1\" is larger than the %2 bytes a document "
                                         "may hold (setting AttachmentSizeLimit).")
                              .arg(nativePath(path))
                              .arg(limitBytes));
    return content;
}

void attachFile(Connection& db, std::int64_t id, const QString& path, std::int64_t limitBytes) {
    // Read before the statement is prepared, so an exception leaves the row untouched.
    const QByteArray content = readFile(path, limitBytes);
    Statement update =
        db.prepare(QStringLiteral("UPDATE DOCUMENT SET FILE = :FILE, PATH = :PATH WHERE ID = :ID"));
    update.bind(u":FILE", Value(content));
    update.bind(u":PATH", Value(path));
    update.bind(u":ID", Value(id));
    update.step();
    // An UPDATE that matches no row is no error to the database; the count of changed rows shows
    // that the document has gone.
    if (db.changes() != 1)
        throw ERecordChanged(QStringLiteral("DOCUMENT"));
}

void clearFile(Connection& db, std::int64_t id) {
    Statement update =
        db.prepare(QStringLiteral("UPDATE DOCUMENT SET FILE = NULL, PATH = :PATH WHERE ID = :ID"));
    // The path goes together with the content, so no name is left pointing to a file that is no
    // longer stored. A missing row is not reported here.
    update.bind(u":PATH", Value(QString()));
    update.bind(u":ID", Value(id));
    update.step();
}

std::int64_t attachServiceDocument(Connection& db, const ServiceDocument& service,
                                   const QString& path, std::int64_t limitBytes,
                                   const QString& user, const QDateTime& now) {
    const QByteArray content = readFile(path, limitBytes);
    // An empty vehicle is stored as NULL, not as an empty text. Content, link and stamps go into
    // one insert, so the row does not exist for a moment without its file.
    std::vector<NewColumn> columns = {
        {QStringLiteral("NAME"), Value(service.serviceName)},
        {QStringLiteral("VEHICLEID"), service.vehicle.isEmpty() ? Value() : Value(service.vehicle)},
        {QStringLiteral("FILE"), Value(content)},
        {QStringLiteral("PATH"), Value(path)},
        {QStringLiteral("MID"), Value(21)},
        {QStringLiteral("SID"), Value(service.serviceId)}};
    addNewRowStamps(columns, user, now);
    return insertRow(db, QStringLiteral("DOCUMENT"), columns);
}

} // namespace documentfile
