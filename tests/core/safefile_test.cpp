/*
 * Checks that a file is replaced either as a whole or not at all. Content goes through open, then
 * one or more writes, then commit; only a successful commit puts it in place of the earlier file.
 * The tests look at the folder afterwards as well as at the return values, since a leftover
 * temporary file would be a failure too. writeFileSafely covers the same steps in one call and
 * returns the error text, which is empty on success.
 */
#include "core/safefile.h"

#include "support/filesizelimit.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace {

// Hidden files are included because a leftover temporary file with a leading dot would otherwise
// be missed.
QStringList filesIn(const TempFolder& folder) {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
}

TEST(SafeFile, ReplacesTheFileWithTheWholeContent) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("book.xls"));
    // The earlier content is longer than the new one, so writing over it in place would leave a
    // visible tail.
    folder.write(QStringLiteral("book.xls"), "earlier content that is longer than the new one");

    SafeFile file(path);
    ASSERT_TRUE(file.open(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(file.write("new "));
    EXPECT_TRUE(file.write("content"));
    EXPECT_TRUE(file.commit());
    EXPECT_TRUE(file.errorString().isEmpty());

    EXPECT_EQ(folder.read(QStringLiteral("book.xls")), QByteArray("new content"));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask keeps the permission bits and the special bits above them; 0600 is what open was
    // asked for.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("book.xls")});
}

// A full disk: the writes fail beyond a limit. Small content fails only when
// the write buffer is flushed on commit, large content already in write();
// either way the earlier file stays whole and no temporary file is left.
TEST(SafeFile, AFullDiskKeepsTheEarlierFileAndSaysWhy) {
    const QByteArray earlier = "[Settings]\nStarts=41\nLanguage=hu\n";
    const struct {
        const char* what;
        std::vector<QByteArray> pieces;
        bool existing;
    } cases[] = {
        {"small content, fails at the flush", {QByteArray(1151, 'a')}, true},
        {"many small writes", std::vector<QByteArray>(40, QByteArray(100, 'b')), true},
        {"content larger than the write buffer", {QByteArray(200000, 'c')}, true},
        {"a new file", {QByteArray(1151, 'd')}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("Rodavo.ini"));
        if (c.existing)
            folder.write(QStringLiteral("Rodavo.ini"), earlier);

        // Starts as true so that the check below fails unless commit really returned false.
        bool committed = true;
        QString why;
        {
            // The limit of 512 bytes lies below the total of every case, the smallest being 1151.
            // The block ends the life of the file object and the limit before the folder is
            // examined.
            const FileSizeLimit fullDisk(512);
            if (!fullDisk.active())
                GTEST_SKIP() << "the file size limit cannot be set";
            SafeFile file(path);
            ASSERT_TRUE(file.open());
            // The results of these writes are not checked, because a small piece may be buffered
            // and fail only in commit.
            for (const QByteArray& piece : c.pieces)
                file.write(piece);
            committed = file.commit();
            why = file.errorString();
            EXPECT_FALSE(file.write("more")) << "a failed file takes no more writes";
            EXPECT_FALSE(file.commit());
        }
        EXPECT_FALSE(committed);
        // The words the error report knows a full disk by.
        EXPECT_TRUE(why.contains(QStringLiteral("File too large"))) << why.toStdString();
        if (c.existing) {
            EXPECT_EQ(folder.read(QStringLiteral("Rodavo.ini")), earlier);
            EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Rodavo.ini")});
        } else {
            EXPECT_TRUE(filesIn(folder).isEmpty());
        }
    }
}

TEST(SafeFile, APlaceWhereNoFileCanBeMadeIsReported) {
    TempFolder folder;
    folder.write(QStringLiteral("plain"), "a file, not a folder");
    // "plain" is a file, so no path below it can be created; the call must return a text and leave
    // "plain" untouched.
    EXPECT_FALSE(
        writeFileSafely(folder.file(QStringLiteral("plain/Rodavo.ini")), "[Settings]\n").isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("plain")), QByteArray("a file, not a folder"));

    EXPECT_TRUE(
        writeFileSafely(folder.file(QStringLiteral("Rodavo.ini")), "[Settings]\n").isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("Rodavo.ini")), QByteArray("[Settings]\n"));
}

} // namespace
