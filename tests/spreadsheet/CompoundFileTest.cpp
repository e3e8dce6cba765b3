/*
 * Round-trips named streams through CompoundFile and checks them twice: once with
 * CompoundFile::parse, and once with xlrd's separate compound-file reader run through runPython.
 * Stream contents come from pattern(), so every check rebuilds the expected bytes from a size and
 * a seed. A second test damages a known-good file in several ways and expects parse to refuse each
 * one with a non-empty error.
 */
#include "support/WorkbookReaders.h"

#include "spreadsheet/CompoundFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Each byte is bits 16 to 23 of the next state of a multiply-add generator seeded from seed. The
// same size and seed always give the same bytes, and a size of 0 gives an empty array.
QByteArray pattern(qsizetype size, int seed)
{
    QByteArray b(size, '\0');
    quint32 x = static_cast<quint32>(seed) * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>(x >> 16);
    }
    return b;
}

// xlrd's own compound-file reader, independent of ours: the size and MD5 of each named stream.
const char* streamsScript = R"PY(
import sys, json, hashlib
from xlrd import compdoc
doc = compdoc.CompDoc(open(sys.argv[1], 'rb').read(), logfile=open('/dev/null', 'w'))
out = {}
for name in sys.argv[2:]:
    data = doc.get_named_stream(name)
    out[name] = [len(data), hashlib.md5(data).hexdigest()] if data is not None else None
print(json.dumps(out))
)PY";

TEST(CompoundFile, StreamsOfEverySizeSurviveTheRoundTripAndAnotherReader)
{
    // Around the mini-stream cutoff, and one big enough that the FAT needs DIFAT sectors.
    const qsizetype sizes[] = {0, 1, 100, 4095, 4096, 5000, 8 * 1024 * 1024 + 3};
    CompoundFile file;
    QStringList names;
    for (int i = 0; i < static_cast<int>(std::size(sizes)); ++i) {
        names << QStringLiteral("Stream%1").arg(i);
        file.setStream(CompoundFile::root, names.last(), pattern(sizes[i], i));
    }
    const int storage = file.addStorage(CompoundFile::root, QStringLiteral("_VBA_PROJECT_CUR"));
    // The name starts with a control character, so the round trip must keep a non-printable first
    // character in a name inside a sub-storage.
    file.setStream(storage, QStringLiteral("\x05SummaryInformation"), pattern(300, 99));

    const QByteArray bytes = file.serialize();
    QString error;
    const auto back = CompoundFile::parse(bytes, &error);
    ASSERT_TRUE(back) << error.toStdString();
    for (int i = 0; i < names.size(); ++i) {
        const int e = back->find(CompoundFile::root, names[i]);
        ASSERT_GE(e, 0);
        EXPECT_EQ(back->entry(e).data, pattern(sizes[i], i)) << names[i].toStdString();
    }
    // The lookup uses lower case although the name was stored in upper case, so the test expects
    // find to match names without regard to case.
    const int s = back->find(CompoundFile::root, QStringLiteral("_vba_project_cur"));
    ASSERT_GE(s, 0);
    EXPECT_EQ(back->entry(s).kind, CompoundFile::Kind::Storage);
    EXPECT_EQ(back->entry(back->find(s, QStringLiteral("\x05SummaryInformation"))).data, pattern(300, 99));
    // This compares whole files, so parse followed by serialize must reproduce the layout byte for
    // byte, not just the stream contents.
    EXPECT_EQ(back->serialize(), bytes) << "writing what was read gives the same file";

    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("streams.cfb")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    const QJsonDocument seen =
        runPython(QString::fromUtf8(streamsScript), QStringList{out.fileName()} + names, &error);
    ASSERT_FALSE(seen.isNull()) << error.toStdString();
    for (int i = 0; i < names.size(); ++i) {
        const QJsonArray info = seen.object().value(names[i]).toArray();
        const QByteArray data = pattern(sizes[i], i);
        EXPECT_EQ(info.at(0).toInteger(), data.size()) << names[i].toStdString();
        EXPECT_EQ(info.at(1).toString(), QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    }
}

TEST(CompoundFile, DamagedFilesAreRefusedWithAReason)
{
    CompoundFile file;
    // 6000 bytes is above the 4096 mini-stream cutoff, so the stream sits in ordinary sectors
    // chained through the FAT that the looping case corrupts; 1024 bytes below keeps only the
    // header and one sector of the 12 it needs.
    file.setStream(CompoundFile::root, QStringLiteral("Workbook"), pattern(6000, 1));
    const QByteArray good = file.serialize();

    QByteArray loop = good;
    // Make the FAT's first entry point at itself: the stream's chain never ends.
    const quint32 firstFat = static_cast<quint8>(good[76]) | static_cast<quint8>(good[77]) << 8;
    // Sector n starts at (n + 1) * 512 because the 512-byte header fills the first slot; for
    // example, a first FAT sector of 0 puts its first entry at offset 512.
    const qsizetype fatAt = (firstFat + 1) * 512;
    loop[fatAt] = 0;
    loop[fatAt + 1] = loop[fatAt + 2] = loop[fatAt + 3] = 0;

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("Not a compound file, just some text that is long enough").repeated(20)},
        {"cut short", good.left(1024)},
        {"looping chain", loop},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(CompoundFile::parse(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

} // namespace
