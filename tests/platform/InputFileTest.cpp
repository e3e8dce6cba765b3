/*
 * Tests InputFile::read, which returns a status, the bytes and a reason, and reads only regular
 * files no larger than the given limit. The cases cover an exact fit, an empty file, a file one
 * byte over, symbolic links, and paths that are missing, folders, pipes or devices.
 */
#include "platform/InputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The ASSERTs only leave this helper, not the calling test.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Only a regular file within its limit is read; a pipe without a writer is refused at once (the
// test would hang if it were opened), a device never read from.
TEST(InputFile, ReadsRegularFilesWithinTheLimitAndRefusesTheRest)
{
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    write(at("three"), "abc");
    write(at("empty"), QByteArray());
    QFile sparse(at("sparse"));
    // Resizing without writing makes a file of 64 MiB plus one byte that takes little disk space,
    // so the case with a 64 MiB limit is over by exactly one byte.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(64 * 1024 * 1024 + 1));
    sparse.close();
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    // A link named like a data file but pointing at a device must still be refused, while the link
    // to an ordinary file is read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero.csv")));
    ASSERT_TRUE(QFile::link(at("three"), at("link")));

    using S = InputFile::Status;
    const struct {
        QString path;
        qint64 limit;
        S status;
        QByteArray bytes;
    } cases[] = {
        {at("three"), 3, S::Read, "abc"},
        {at("link"), 3, S::Read, "abc"},
        {at("three"), 2, S::TooLarge, {}},
        {at("empty"), 0, S::Read, {}},
        {at("sparse"), 64 * 1024 * 1024, S::TooLarge, {}},
        {at("missing"), 10, S::Missing, {}},
        {at("folder"), 10, S::NotRegular, {}},
        {at("fifo"), 10, S::NotRegular, {}},
        {QStringLiteral("/dev/zero"), 10, S::NotRegular, {}},
        {at("zero.csv"), 10, S::NotRegular, {}},
    };
    for (const auto& c : cases) {
        const InputFile::Result r = InputFile::read(c.path, c.limit);
        EXPECT_EQ(r.status, c.status) << c.path.toStdString();
        EXPECT_EQ(r.bytes, c.bytes) << c.path.toStdString();
        EXPECT_EQ(r.ok(), r.reason.isEmpty()) << c.path.toStdString();
    }
    EXPECT_TRUE(InputFile::read(at("three"), 2).reason.contains(QStringLiteral("2 bytes")));
    // Root can read a file whatever its mode, so the unreadable case only holds for other users.
    if (::geteuid() != 0) {
        QFile::setPermissions(at("three"), QFileDevice::Permissions());
        EXPECT_EQ(InputFile::read(at("three"), 3).status, S::Unreadable);
    }
}

} // namespace
