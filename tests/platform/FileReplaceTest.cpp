#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace
{
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// A painter writes a document in many small pieces and never looks at what a write returns. When
// the disk fills part way, or only at the last bytes, the commit says so and the old file stays.
TEST(FileReplacement, ADiskThatFillsOnTheWayFailsTheCommitAndKeepsTheOldFile)
{
    struct Case {
        const char* what;
        qint64 room; // bytes left free before the new file is written
    };
    const Case cases[] = {{"nothing free", 0}, {"a few blocks free", 12 * 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QByteArray where = QFile::encodeName(dir.path());
        if (::geteuid() != 0 || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no small file system can be mounted here";
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        {
            QFile old(path);
            old.open(QIODevice::WriteOnly);
            old.write("old copy");
            QFile filler(dir.filePath(QStringLiteral("filler")));
            filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            filler.write(QByteArray(64 * 1024 - 4096 - c.room, 'x'));
        }
        int error = 0;
        {
            FileReplacement file(path);
            for (int i = 0; i < 2000; ++i)
                file.write(QByteArray(100, 'p'));
            try {
                file.commit();
            } catch (const FileWriteFailure& failure) {
                error = failure.error();
                EXPECT_EQ(failure.message(), fileWriteFailureText(path, ENOSPC));
                EXPECT_TRUE(failure.message().contains(QStringLiteral("磁碟已滿")));
            }
        }
        EXPECT_EQ(error, ENOSPC);
        EXPECT_EQ(contents(path), QByteArray("old copy"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("report.pdf")}));
        ::umount2(where.constData(), MNT_DETACH);
    }
}

// A folder of the target's name is refused before anything is written; a link keeps pointing where
// it did, at the new copy.
TEST(FileReplacement, AFolderIsRefusedAndALinkStaysALink)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    try {
        FileReplacement file(folder);
        ADD_FAILURE() << "a folder was taken for a file";
    } catch (const FileWriteFailure& failure) {
        EXPECT_EQ(failure.error(), EISDIR);
        EXPECT_TRUE(failure.message().startsWith(QStringLiteral("無法寫入 ") + folder));
    }
    const QString real = dir.filePath(QStringLiteral("real.csv"));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    replaceFile(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    replaceFile(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(real), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2) << "nothing left over";
}
