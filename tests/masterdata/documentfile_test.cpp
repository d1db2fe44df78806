/*
 * Checks how files are stored in, read from and cleared out of DOCUMENT rows, and how stored
 * content is judged and copied out for opening. The fixture gives each database test a vehicle, a
 * service, one document without a file and a 512-byte source file on disk. Attaching goes from
 * disk into the row under a size limit, and reading returns the bytes for saving elsewhere. The
 * last two tests need no database and work on names and bytes alone.
 */
#include "masterdata/documentfile.h"

#include "core/exceptions.h"
#include "core/storedfile.h"
#include "data/statement.h"
#include "data/value.h"
#include "support/databasetest.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace documentfile;
using namespace storedfile;

// Largest size accepted, in bytes, with the limit itself included: 1024 bytes are stored and 1025
// are refused.
constexpr std::int64_t kLimit = 1024;

// Every byte value, twice, with a NUL early: what a binary file holds.
QByteArray binaryContent() {
    QByteArray bytes;
    // Two rounds of 256 values make the 512 bytes that the size check expects. Code treating the
    // content as text would stop at the first byte, which is zero.
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(static_cast<char>(b));
    return bytes;
}

// VAN-1, the service 7 "Oil change" and the saved document 1 without a file.
class DocumentFiles : public DatabaseTest {
protected:
    // Document 1 takes the first ID, which is why a document added later in a test is expected to
    // get 2.
    DocumentFiles() {
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
            "INSERT INTO SERVICE (ID, VEHICLEID, NAME) VALUES (7, 'VAN-1', 'Oil change');"
            "INSERT INTO DOCUMENT (ID, NAME, ACTIVE, CREATEDBY) VALUES (1, 'Registration', 1, "
            "'admin');"));
        folder.write(QStringLiteral("invoice.pdf"), binaryContent());
    }
};

TEST_F(DocumentFiles, AnAttachedFileRoundTripsByteForByte) {
    const QString source = folder.file(QStringLiteral("invoice.pdf"));
    attachFile(db, 1, source, kLimit);
    EXPECT_EQ(readContent(db, 1), binaryContent());
    EXPECT_EQ(storedSize(db, 1), 512);
    // The row keeps the full source path, not just the file name.
    EXPECT_EQ(one(QStringLiteral("SELECT PATH FROM DOCUMENT WHERE ID = 1")), source);

    const QString target = folder.file(QStringLiteral("out/copy.pdf"));
    QDir().mkpath(QFileInfo(target).path());
    saveContent(readContent(db, 1), target);
    EXPECT_EQ(folder.read(QStringLiteral("out/copy.pdf")), binaryContent());

    clearFile(db, 1);
    EXPECT_TRUE(readContent(db, 1).isEmpty());
    EXPECT_EQ(storedSize(db, 1), 0);
    // In SQL, joining with NULL gives NULL, so this result also proves that clearing leaves PATH
    // as an empty string and keeps the name.
    EXPECT_EQ(one(QStringLiteral("SELECT NAME || '|' || PATH FROM DOCUMENT WHERE ID = 1")),
              QStringLiteral("Registration|"));
}

TEST_F(DocumentFiles, AFileThatCannotBeTakenLeavesTheRowAsItWas) {
    folder.write(QStringLiteral("big.bin"), QByteArray(kLimit + 1, 'x'));
    folder.write(QStringLiteral("exact.bin"), QByteArray(kLimit, 'y'));
    const struct {
        QString path;
        std::int64_t id;
    } refused[] = {
        {folder.file(QStringLiteral("missing.pdf")), 1},
        {folder.path(), 1}, // a folder
        {QString(), 1},
        {folder.file(QStringLiteral("big.bin")), 1},
    };
    for (const auto& c : refused)
        EXPECT_THROW(attachFile(db, c.id, c.path, kLimit), EInOutError) << c.path.toStdString();
    // The row had no file before the refused attempts, so a size of 0 shows that none of them
    // stored anything.
    EXPECT_EQ(storedSize(db, 1), 0);
    // This file is acceptable, so the failure comes from the unknown row 99 and is a database
    // error, not a file error.
    EXPECT_THROW(attachFile(db, 99, folder.file(QStringLiteral("exact.bin")), kLimit),
                 EDatabaseError);
    attachFile(db, 1, folder.file(QStringLiteral("exact.bin")), kLimit);
    EXPECT_EQ(storedSize(db, 1), kLimit);
}

TEST_F(DocumentFiles, AServiceDocumentIsANewRowLinkedToTheService) {
    const QDateTime now(QDate(2026, 3, 1), QTime(8, 15, 0));
    const QString source = folder.file(QStringLiteral("invoice.pdf"));
    const std::int64_t id =
        attachServiceDocument(db, {7, QStringLiteral("Oil change"), QStringLiteral("VAN-1")},
                              source, kLimit, QStringLiteral("admin"), now);
    EXPECT_EQ(id, 2);
    // The columns are joined into one string so that a single comparison covers them all; a NULL
    // in any of them would make the whole result NULL.
    Statement st = db.prepare(QStringLiteral(
        "SELECT NAME || '|' || VEHICLEID || '|' || MID || '|' || SID || '|' || PATH || '|' || "
        "CREATEDBY || '|' || CREATEDON || '|' || MODIFIEDBY FROM DOCUMENT WHERE ID = :id"));
    st.bind(u":id", Value(id));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("Oil change|VAN-1|21|7|") + source +
                                          QStringLiteral("|admin|2026-03-01 08:15:00|admin"));
    EXPECT_EQ(readContent(db, id), binaryContent());

    // A file that cannot be read adds no half-made row.
    EXPECT_THROW(attachServiceDocument(
                     db, {7, QStringLiteral("Oil change"), QStringLiteral("VAN-1")},
                     folder.file(QStringLiteral("gone.pdf")), kLimit, QStringLiteral("admin"), now),
                 EInOutError);
    // Two rows are the fixture's document and the one attached above; the failed call must not add
    // a third.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")), QStringLiteral("2"));
}

TEST_F(DocumentFiles, TheListStatementLeavesTheContentOut) {
    attachFile(db, 1, folder.file(QStringLiteral("invoice.pdf")), kLimit);
    db.exec(QStringLiteral("INSERT INTO DOCUMENT (NAME, VEHICLEID, ACTIVE) VALUES "
                           "('Old', 'VAN-1', 0), ('New', 'VAN-1', 1);"));
    // Document 1 is active but has no vehicle, Old and New belong to VAN-1, and Old is inactive.
    // So the vehicle filter alone finds Old and New, the active filter alone finds document 1 and
    // New, and both together leave New.
    const struct {
        bool vehicleOnly, activeOnly;
        int rows;
    } cases[] = {{false, false, 3}, {true, false, 2}, {true, true, 1}, {false, true, 2}};
    for (const auto& c : cases) {
        Statement st = db.prepare(listSql(c.vehicleOnly, c.activeOnly));
        if (c.vehicleOnly)
            st.bind(u":vehicle", Value(QStringLiteral("VAN-1")));
        int rows = 0;
        bool hasFileColumn = false;
        bool hasPath = false;
        // The column names are known once the statement is prepared, so they are checked before
        // any row is fetched.
        for (int col = 0; col < st.columnCount(); ++col) {
            hasFileColumn = hasFileColumn || st.columnName(col) == u"FILE";
            hasPath = hasPath || st.columnName(col) == u"PATH";
        }
        while (st.step())
            ++rows;
        EXPECT_EQ(rows, c.rows) << c.vehicleOnly << c.activeOnly;
        EXPECT_FALSE(hasFileColumn);
        EXPECT_TRUE(hasPath);
    }
}

TEST(StoredContent, AProgramOrScriptIsRecognisedByNameOrContent) {
    // Either sign is enough: setup.exe counts despite its PDF content, and invoice.pdf counts when
    // it begins with MZ. Extensions are compared without regard to case, as run.Sh shows. The ELF
    // literal is split because E is a hex digit and would otherwise be read as part of the \x7f
    // escape.
    const struct {
        const char* name;
        QByteArray content;
        bool runnable;
    } cases[] = {
        {"invoice.pdf", "%PDF-1.4", false},
        {"photo.JPG", "\xff\xd8\xff", false},
        {"setup.exe", "%PDF-1.4", true},
        {"run.Sh", "echo", true},
        {"invoice.pdf", "MZ\x90\x00", true},
        {"notes.txt", "#!/bin/sh\nrm -rf ~", true},
        {"readme",
         "\x7f"
         "ELF",
         true},
        {"no-extension", "plain", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRunnable(QString::fromLatin1(c.name), c.content), c.runnable) << c.name;
}

TEST(StoredContent, APrivateCopyHoldsTheBytesUnderTheStoredNameForTheUserAlone) {
    const QByteArray content = binaryContent();
    // Declared outside the block so that the path can still be checked after the copies object is
    // gone.
    QString copy;
    {
        PrivateCopies copies;
        // The stored name is a Windows path, and its last part must be found even on a system
        // where the backslash is no separator.
        copy = copies.write(content, QStringLiteral("C:\\Fleet\\Invoices\\inv 7.pdf"));
        EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("inv 7.pdf"));
        // Declared after the copies object, so it is destroyed first and the file is closed before
        // the copies are removed.
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), content);
        // The masked result must be empty: the owner may not execute the copy, the group may not
        // read it, and others have no access.
        EXPECT_EQ(file.permissions() & (QFile::ExeOwner | QFile::ReadOther | QFile::ReadGroup |
                                        QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        // A name of two dots would point at the parent folder, so a fixed name takes its place.
        EXPECT_EQ(QFileInfo(copies.write(content, QStringLiteral(".."))).fileName(),
                  QStringLiteral("attachment"));
    }
    // Leaving the block destroyed the copies object, and its file has to go with it.
    EXPECT_FALSE(QFileInfo::exists(copy));
}

} // namespace
