#include "masterdata/documentfile.h"

#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/safefile.h"
#include "data/connection.h"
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

// Names whose extension makes the system run the file instead of showing it.
bool runnableExtension(const QString& fileName) {
    static const QStringList kRunnable = {
        QStringLiteral("exe"),     QStringLiteral("com"),      QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("msi"),      QStringLiteral("msp"),
        QStringLiteral("scr"),     QStringLiteral("pif"),      QStringLiteral("cpl"),
        QStringLiteral("vbs"),     QStringLiteral("vbe"),      QStringLiteral("js"),
        QStringLiteral("jse"),     QStringLiteral("wsf"),      QStringLiteral("wsh"),
        QStringLiteral("ps1"),     QStringLiteral("psm1"),     QStringLiteral("hta"),
        QStringLiteral("jar"),     QStringLiteral("lnk"),      QStringLiteral("reg"),
        QStringLiteral("url"),     QStringLiteral("inf"),      QStringLiteral("scf"),
        QStringLiteral("sh"),      QStringLiteral("bash"),     QStringLiteral("csh"),
        QStringLiteral("ksh"),     QStringLiteral("zsh"),      QStringLiteral("run"),
        QStringLiteral("bin"),     QStringLiteral("appimage"), QStringLiteral("desktop"),
        QStringLiteral("command"), QStringLiteral("app"),      QStringLiteral("py"),
        QStringLiteral("pl"),      QStringLiteral("rb"),       QStringLiteral("deb"),
        QStringLiteral("rpm"),     QStringLiteral("dmg"),      QStringLiteral("pkg"),
    };
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return kRunnable.contains(fileName.mid(dot + 1).toLower());
}

// Content that starts as a Windows or ELF program, or a script with its
// interpreter line.
bool runnableContent(const QByteArray& content) {
    return content.startsWith("MZ") ||
           content.startsWith("\x7f"
                              "ELF") ||
           content.startsWith("#!");
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString listSql(bool vehicleOnly, bool activeOnly) {
    const TableDef* table = findTable(u"DOCUMENT");
    QStringList columns;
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
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

QByteArray readContent(Connection& db, std::int64_t id) {
    Statement st = db.prepare(QStringLiteral("SELECT FILE FROM DOCUMENT WHERE ID = :id"));
    st.bind(u":id", Value(id));
    if (!st.step())
        return {};
    return st.value(0).toByteArray();
}

std::int64_t storedSize(Connection& db, std::int64_t id) {
    Statement st =
        db.prepare(QStringLiteral("SELECT COALESCE(LENGTH(FILE), 0) FROM DOCUMENT WHERE ID = :id"));
    st.bind(u":id", Value(id));
    return st.step() ? st.value(0).toInt64(0) : 0;
}

QByteArray readFile(const QString& path, std::int64_t limitBytes) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw EInOutError(QStringLiteral("File \"%1\" does not exist.").arg(nativePath(path)));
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
    if (content.size() > limitBytes)
        throw EInOutError(QStringLiteral("File \"%1\" is larger than the %2 bytes a document "
                                         "may hold (setting AttachmentSizeLimit).")
                              .arg(nativePath(path))
                              .arg(limitBytes));
    return content;
}

void attachFile(Connection& db, std::int64_t id, const QString& path, std::int64_t limitBytes) {
    const QByteArray content = readFile(path, limitBytes);
    Statement update =
        db.prepare(QStringLiteral("UPDATE DOCUMENT SET FILE = :FILE, PATH = :PATH WHERE ID = :ID"));
    update.bind(u":FILE", Value(content));
    update.bind(u":PATH", Value(path));
    update.bind(u":ID", Value(id));
    update.step();
    if (db.changes() != 1)
        throw EDatabaseError(QStringLiteral("The document %1 is no longer stored.").arg(id));
}

void clearFile(Connection& db, std::int64_t id) {
    Statement update =
        db.prepare(QStringLiteral("UPDATE DOCUMENT SET FILE = NULL, PATH = :PATH WHERE ID = :ID"));
    update.bind(u":PATH", Value(QString()));
    update.bind(u":ID", Value(id));
    update.step();
}

std::int64_t attachServiceDocument(Connection& db, const ServiceDocument& service,
                                   const QString& path, std::int64_t limitBytes,
                                   const QString& user, const QDateTime& now) {
    const QByteArray content = readFile(path, limitBytes);
    const Value stamp(storedDateTime(now));
    Transaction transaction(db);
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO DOCUMENT (NAME, VEHICLEID, FILE, PATH, MID, SID, CREATEDBY, CREATEDON, "
        "MODIFIEDBY, MODIFIEDON) VALUES (:NAME, :VEHICLEID, :FILE, :PATH, 21, :SID, :USER, "
        ":NOW, :USER, :NOW)"));
    insert.bind(u":NAME", Value(service.serviceName));
    insert.bind(u":VEHICLEID", service.vehicle.isEmpty() ? Value() : Value(service.vehicle));
    insert.bind(u":FILE", Value(content));
    insert.bind(u":PATH", Value(path));
    insert.bind(u":SID", Value(service.serviceId));
    insert.bind(u":USER", Value(user));
    insert.bind(u":NOW", stamp);
    insert.step();
    const std::int64_t id = db.lastInsertRowId();
    transaction.commit();
    return id;
}

QString fileNamePart(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool fileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// A write that fails (a full disk) keeps any earlier file of that name.
void saveContent(const QByteArray& content, const QString& target) {
    const QString reason = writeFileSafely(target, content);
    if (!reason.isEmpty())
        throw EInOutError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(nativePath(target), reason));
}

bool isRunnable(const QString& fileName, const QByteArray& content) {
    return runnableExtension(fileName) || runnableContent(content);
}

PrivateCopies::PrivateCopies() = default;
PrivateCopies::~PrivateCopies() = default;

QString PrivateCopies::write(const QByteArray& content, const QString& storedPath) {
    // QTemporaryDir makes its folder with owner-only access.
    auto folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rodavo-XXXXXX"));
    if (!folder->isValid())
        throw EInOutError(
            QStringLiteral("Cannot create a temporary folder. %1").arg(folder->errorString()));
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString name = fileNamePart(storedPath);
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("attachment");
    const QString copy = folder->filePath(name);
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(nativePath(copy), file.errorString()));
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(content) != content.size() || !file.flush())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(nativePath(copy), file.errorString()));
    file.close();
    folders_.push_back(std::move(folder));
    return copy;
}

} // namespace documentfile
