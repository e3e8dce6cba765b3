/*
 * Reads and writes compound files, the sector-based container format. parse runs a Reader over the
 * bytes: it checks the header, gathers the FAT through the header slots and DIFAT sectors, and
 * loads the directory, mini FAT and mini stream. It then walks the directory's sibling trees into
 * a flat entry list in which each storage keeps its children's indices. setStream and addStorage
 * append to that list, whose entry 0 is always the root. serialize lays everything out as 512-byte
 * sectors behind one header. Malformed input is reported through parse's error text.
 */
#include "spreadsheet/CompoundFile.h"
#include "spreadsheet/LittleEndian.h"

#include <QtEndian>
#include <algorithm>
#include <functional>

namespace
{

// These are the special FAT values: free, end of chain, FAT sector and DIFAT sector. NoStream
// shares FreeSect's value but marks an absent directory link.
constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
// Streams shorter than this live in the mini stream in 64-byte mini sectors. The reader rejects
// files that declare another cutoff.
constexpr quint32 MiniCutoff = 4096;
constexpr int MiniSectorSize = 64;
constexpr int SectorSize = 512; // what we write
// Each directory entry is 128 bytes, four to a 512-byte sector. The header has room for the first
// 109 FAT sector numbers.
constexpr int EntrySize = 128;
constexpr int HeaderDifatSlots = 109;

// run rejects files that do not begin with these eight bytes, and serialize writes them first.
const QByteArray& signature()
{
    static const QByteArray s("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return s;
}

using le::get16;
using le::get32;
using le::put16;
using le::put32;

// Thrown by fail and caught only in CompoundFile::parse, which turns it into the error text.
struct Malformed {
    QString reason;
};

[[noreturn]] void fail(const QString& reason)
{
    throw Malformed{reason};
}

// Reading side: the raw sectors and allocation tables of one file.
class Reader
{
public:
    // The Reader holds only a reference to the bytes, so it must not outlive them; parse creates
    // and runs it in one expression.
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    std::vector<CompoundFile::Entry> run();

private:
    QByteArray sector(quint32 index) const;
    std::vector<quint32> chain(quint32 start, const std::vector<quint32>& table, quint32 limit) const;
    QByteArray readBig(quint32 start, quint64 size) const;
    QByteArray readMini(quint32 start, quint64 size) const;

    const QByteArray& m_bytes;
    // Set from the header's shift in run: 512 for version 3, 4096 for version 4.
    int m_sectorSize = SectorSize;
    // Counts the sectors after the header, including a last one cut short; every sector index must
    // be below it.
    quint32 m_sectorCount = 0;
    bool m_version3 = true;
    // Entry n holds the number of the sector that follows n in its chain.
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    // The root entry's stream, from which readMini cuts 64-byte pieces.
    QByteArray m_miniStream;
};

QByteArray Reader::sector(quint32 index) const
{
    if (index >= m_sectorCount)
        fail(QStringLiteral("sector %1 lies beyond the end of the file").arg(index));
    // Sector n starts at (n + 1) times the sector size because the header takes the first
    // sector-sized block. With 512-byte sectors, sector 0 is at 512 and sector 2 at 1536.
    const qsizetype at = static_cast<qsizetype>(index + 1) * m_sectorSize;
    QByteArray s = m_bytes.mid(at, m_sectorSize);
    s.resize(m_sectorSize, '\0'); // a last sector cut short by the writer reads as zeros
    return s;
}

std::vector<quint32> Reader::chain(quint32 start, const std::vector<quint32>& table, quint32 limit) const
{
    std::vector<quint32> out;
    quint32 current = start;
    while (current != EndOfChain) {
        // A chain longer than the table must revisit a sector, so the length check stops loops.
        // The limit rejects links past the file or past the mini stream. The whole chain is
        // checked before any data is read.
        if (current >= table.size() || current >= limit || out.size() > table.size())
            fail(QStringLiteral("broken sector chain"));
        out.push_back(current);
        current = table[current];
    }
    return out;
}

QByteArray Reader::readBig(quint32 start, quint64 size) const
{
    QByteArray out;
    if (size == 0)
        return out;
    for (quint32 s : chain(start, m_fat, m_sectorCount)) {
        out += sector(s);
        // Reading stops once enough bytes are in. A chain that ends before the declared size fails
        // instead of returning short data.
        if (static_cast<quint64>(out.size()) >= size)
            break;
    }
    if (static_cast<quint64>(out.size()) < size)
        fail(QStringLiteral("stream shorter than its directory entry says"));
    // A 1000-byte stream takes two 512-byte sectors, 1024 bytes, which are cut back to 1000.
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QByteArray Reader::readMini(quint32 start, quint64 size) const
{
    QByteArray out;
    if (size == 0)
        return out;
    // The mini stream's length bounds mini sector numbers: a 640-byte mini stream allows mini
    // sectors 0 to 9.
    const auto limit = static_cast<quint32>(m_miniStream.size() / MiniSectorSize);
    for (quint32 s : chain(start, m_miniFat, limit)) {
        out += m_miniStream.mid(static_cast<qsizetype>(s) * MiniSectorSize, MiniSectorSize);
        if (static_cast<quint64>(out.size()) >= size)
            break;
    }
    if (static_cast<quint64>(out.size()) < size)
        fail(QStringLiteral("mini stream shorter than its directory entry says"));
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

std::vector<CompoundFile::Entry> Reader::run()
{
    // A header needs 512 bytes, so anything shorter cannot be read.
    if (m_bytes.size() < 512 || !m_bytes.startsWith(signature()))
        fail(QStringLiteral("not a compound file"));
    const quint16 major = get16(m_bytes, 26);
    const quint16 shift = get16(m_bytes, 30);
    // Only version 3 with shift 9 (512-byte sectors) and version 4 with shift 12 (4096-byte
    // sectors) are accepted. Both must have mini sector shift 6 at offset 32, matching 64-byte
    // mini sectors.
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || get16(m_bytes, 32) != 6)
        fail(QStringLiteral("unsupported compound file version"));
    if (get32(m_bytes, 56) != MiniCutoff)
        fail(QStringLiteral("unsupported mini stream cutoff"));
    m_version3 = major == 3;
    m_sectorSize = 1 << shift;
    // The division counts a partly present last sector. For example, 1537 bytes with 512-byte
    // sectors gives 3 sectors, and the third is read as one real byte plus zeros.
    m_sectorCount = static_cast<quint32>((m_bytes.size() - 1) / m_sectorSize); // header sector excluded

    const quint32 fatCount = get32(m_bytes, 44);
    const quint32 firstDir = get32(m_bytes, 48);
    const quint32 firstMiniFat = get32(m_bytes, 60);
    const quint32 firstDifat = get32(m_bytes, 68);
    const quint32 difatCount = get32(m_bytes, 72);
    // Counts larger than the file's sector count cannot be genuine, and rejecting them also bounds
    // the loops below.
    if (fatCount > m_sectorCount || difatCount > m_sectorCount)
        fail(QStringLiteral("allocation table larger than the file"));

    std::vector<quint32> fatSectors;
    // The header supplies up to 109 FAT sector numbers. The rest come from DIFAT sectors, each
    // holding perDifat numbers (127 with 512-byte sectors) and the next DIFAT sector in its last
    // slot.
    for (int i = 0; i < HeaderDifatSlots && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(get32(m_bytes, 76 + 4 * i));
    quint32 difat = firstDifat;
    const int perDifat = m_sectorSize / 4 - 1;
    for (quint32 n = 0; fatSectors.size() < fatCount; ++n) {
        // n counts the DIFAT sectors visited, so a looping DIFAT chain reaches difatCount and
        // fails rather than running on.
        if (n >= difatCount || difat >= m_sectorCount)
            fail(QStringLiteral("broken DIFAT chain"));
        const QByteArray s = sector(difat);
        for (int i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(get32(s, 4 * i));
        difat = get32(s, 4 * perDifat);
    }
    // Each FAT sector adds sector size / 4 entries, so the FAT can list more sectors than exist;
    // chain's limit covers that.
    for (quint32 fs : fatSectors) {
        const QByteArray s = sector(fs);
        for (int i = 0; i < m_sectorSize / 4; ++i)
            m_fat.push_back(get32(s, 4 * i));
    }

    QByteArray dir;
    for (quint32 s : chain(firstDir, m_fat, m_sectorCount))
        dir += sector(s);
    if (dir.size() < EntrySize)
        fail(QStringLiteral("empty directory"));
    // Trailing bytes short of a whole entry are dropped by this division.
    const int rawCount = static_cast<int>(dir.size() / EntrySize);

    // An absent mini FAT may be marked either as end of chain or as free.
    if (firstMiniFat != EndOfChain && firstMiniFat != FreeSect) {
        for (quint32 s : chain(firstMiniFat, m_fat, m_sectorCount)) {
            const QByteArray bytes = sector(s);
            for (int i = 0; i < m_sectorSize / 4; ++i)
                m_miniFat.push_back(get32(bytes, 4 * i));
        }
    }

    auto entryAt = [&](quint32 id) {
        if (id >= static_cast<quint32>(rawCount))
            fail(QStringLiteral("directory entry %1 out of range").arg(id));
        return dir.mid(static_cast<qsizetype>(id) * EntrySize, EntrySize);
    };
    auto sizeOf = [&](const QByteArray& e) {
        const quint64 low = get32(e, 120);
        // Version 3 reads only the low 32 bits of the size; version 4 adds the high word at offset
        // 124.
        return m_version3 ? low : low | (static_cast<quint64>(get32(e, 124)) << 32);
    };

    const QByteArray rootRaw = entryAt(0);
    // The root's type byte must be 5. Its start and size describe the mini stream, which is read
    // through the big FAT whatever its size.
    if (rootRaw.at(66) != 5)
        fail(QStringLiteral("first directory entry is not the root"));
    m_miniStream = readBig(get32(rootRaw, 116), sizeOf(rootRaw));

    std::vector<CompoundFile::Entry> out(1);
    out[0].name = QStringLiteral("Root Entry");
    out[0].kind = CompoundFile::Kind::Root;
    // seen marks entries already filed, so a link back to one of them fails instead of recursing
    // forever. The root starts out seen.
    std::vector<bool> seen(static_cast<size_t>(rawCount), false);
    seen[0] = true;
    int depth = 0;
    // The walk is in order: left sibling, the entry itself, its children when it is a storage,
    // then the right sibling. Each storage's children list therefore follows its tree's order.
    // parent is the index in out the entry is filed under.
    std::function<void(quint32, int)> visit = [&](quint32 id, int parent) {
        if (id == NoStream)
            return;
        if (id >= static_cast<quint32>(rawCount) || seen[id])
            fail(QStringLiteral("directory tree loops or points outside"));
        // Real files nest a few levels; a deep chain is damage and would exhaust the stack.
        if (++depth > 2048)
            fail(QStringLiteral("directory tree too deep"));
        seen[id] = true;
        const QByteArray e = entryAt(id);
        visit(get32(e, 68), parent); // left sibling
        const int type = e.at(66);
        const int nameBytes = get16(e, 64);
        // The name length counts bytes including the terminating zero, so 2 to 64 bytes means 0 to
        // 31 characters. nameBytes / 2 - 1 is the character count.
        if (nameBytes < 2 || nameBytes > 64 || (type != 1 && type != 2))
            fail(QStringLiteral("malformed directory entry %1").arg(id));
        CompoundFile::Entry entry;
        entry.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(e.constData()), nameBytes / 2 - 1);
        entry.kind = type == 1 ? CompoundFile::Kind::Storage : CompoundFile::Kind::Stream;
        entry.clsid = e.mid(80, 16);
        entry.stateBits = get32(e, 96);
        entry.times = e.mid(100, 16);
        if (type == 2) {
            const quint64 size = sizeOf(e);
            // Only the entry's size picks the source: under 4096 bytes the data comes from the
            // mini stream, otherwise from big sectors.
            entry.data = size < MiniCutoff ? readMini(get32(e, 116), size) : readBig(get32(e, 116), size);
        }
        // The index is taken before the push so that this storage's children, visited next, are
        // filed under it.
        const int index = static_cast<int>(out.size());
        out.push_back(std::move(entry));
        out[static_cast<size_t>(parent)].children.push_back(index);
        if (type == 1)
            visit(get32(e, 76), index);
        visit(get32(e, 72), parent); // right sibling
        --depth;
    };
    out[0].clsid = rootRaw.mid(80, 16);
    out[0].stateBits = get32(rootRaw, 96);
    out[0].times = rootRaw.mid(100, 16);
    visit(get32(rootRaw, 76), 0);
    return out;
}

// The order the format keeps siblings in: shorter names first, then by upper-cased code unit.
bool nameLess(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).toUpper().unicode();
        const char16_t y = b.at(i).toUpper().unicode();
        if (x != y)
            return x < y;
    }
    return false;
}

} // namespace

// Entry 0 is the root from the start, and serialize and every parent index rely on that. Entries
// are only ever appended, so indices stay valid.
CompoundFile::CompoundFile()
{
    Entry rootEntry;
    rootEntry.name = QStringLiteral("Root Entry");
    rootEntry.kind = Kind::Root;
    m_entries.push_back(rootEntry);
}

std::optional<CompoundFile> CompoundFile::parse(const QByteArray& bytes, QString* error)
{
    // Only Malformed is caught, and error is left untouched on success.
    try {
        CompoundFile file;
        file.m_entries = Reader(bytes).run();
        return file;
    } catch (const Malformed& m) {
        if (error)
            *error = m.reason;
        return std::nullopt;
    }
}

int CompoundFile::find(int parent, const QString& name) const
{
    for (int child : m_entries.at(static_cast<size_t>(parent)).children) {
        const QString& other = m_entries[static_cast<size_t>(child)].name;
        // Two names match when neither sorts before the other, that is same length and same
        // upper-cased code units, so "workbook" finds "Workbook".
        if (!nameLess(other, name) && !nameLess(name, other))
            return child;
    }
    return -1;
}

int CompoundFile::setStream(int parent, const QString& name, const QByteArray& data)
{
    const int existing = find(parent, name);
    // A matching child keeps its name and index and only has its data replaced.
    if (existing >= 0) {
        m_entries[static_cast<size_t>(existing)].data = data;
        return existing;
    }
    Entry e;
    // A new name is cut to 31 code units, the most a directory entry holds.
    e.name = name.left(31);
    e.kind = Kind::Stream;
    e.data = data;
    m_entries.push_back(e);
    const int index = entryCount() - 1;
    m_entries[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

int CompoundFile::addStorage(int parent, const QString& name)
{
    const int existing = find(parent, name);
    // A child whose name already matches is returned whatever its kind, and no second entry is
    // made.
    if (existing >= 0)
        return existing;
    Entry e;
    e.name = name.left(31);
    e.kind = Kind::Storage;
    m_entries.push_back(e);
    const int index = entryCount() - 1;
    m_entries[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

QByteArray CompoundFile::serialize() const
{
    const auto count = static_cast<quint32>(m_entries.size());
    // start holds each entry's first sector, big or mini. Storages and empty streams keep end of
    // chain.
    std::vector<quint32> start(count, EndOfChain);
    std::vector<quint32> fat; // grows as sectors are laid out
    std::vector<quint32> miniFat;
    QByteArray body; // every sector after the header
    QByteArray miniStream;

    // Appends the data padded to whole sectors and chains them first, first + 1 and so on to end
    // of chain. Sector numbers equal FAT positions because body and fat grow together. For
    // example, 5000 bytes take 10 sectors; empty data takes none and returns end of chain.
    auto allocate = [&](const QByteArray& data) {
        const quint32 first = static_cast<quint32>(fat.size());
        const quint32 n = static_cast<quint32>((data.size() + SectorSize - 1) / SectorSize);
        for (quint32 i = 0; i < n; ++i)
            fat.push_back(i + 1 < n ? first + i + 1 : EndOfChain);
        QByteArray padded = data;
        padded.resize(static_cast<qsizetype>(n) * SectorSize, '\0');
        body += padded;
        return n ? first : EndOfChain;
    };

    // The loop starts at 1 to skip the root, whose start is the mini stream's first sector.
    for (quint32 i = 1; i < count; ++i) {
        const Entry& e = m_entries[i];
        if (e.kind != Kind::Stream || e.data.isEmpty())
            continue;
        if (static_cast<quint32>(e.data.size()) >= MiniCutoff) {
            start[i] = allocate(e.data);
        } else {
            // Small streams get 64-byte mini sectors chained in the mini FAT the same way. For
            // example, 100 bytes take two mini sectors padded to 128.
            const quint32 first = static_cast<quint32>(miniFat.size());
            const quint32 n = static_cast<quint32>((e.data.size() + MiniSectorSize - 1) / MiniSectorSize);
            for (quint32 k = 0; k < n; ++k)
                miniFat.push_back(k + 1 < n ? first + k + 1 : EndOfChain);
            QByteArray padded = e.data;
            padded.resize(static_cast<qsizetype>(n) * MiniSectorSize, '\0');
            miniStream += padded;
            start[i] = first;
        }
    }
    // The mini stream is allocated only after every small stream has been appended to it.
    start[0] = allocate(miniStream);

    QByteArray miniFatBytes(static_cast<qsizetype>(miniFat.size()) * 4, '\0');
    for (size_t i = 0; i < miniFat.size(); ++i)
        put32(miniFatBytes, static_cast<qsizetype>(i) * 4, miniFat[i]);
    // The mini FAT is padded with free entries to whole sectors: 3 entries (12 bytes) fill one
    // sector of 128 entries.
    const qsizetype miniFatSlots = (miniFatBytes.size() + SectorSize - 1) / SectorSize * (SectorSize / 4);
    miniFatBytes.resize(miniFatSlots * 4, '\xFF');
    const quint32 firstMiniFat = allocate(miniFatBytes);
    const quint32 miniFatSectors = static_cast<quint32>(miniFatBytes.size() / SectorSize);

    // Directory: entries in our order; each storage's children form a balanced binary tree whose
    // deepest level is red, which keeps every path equally black.
    QByteArray dir(static_cast<qsizetype>((count + 3) / 4 * 4) * EntrySize, '\0');
    // The directory is rounded up to whole sectors of four entries. Unused entries keep no-link
    // values in their three link fields and zeros elsewhere.
    for (qsizetype at = 0; at < dir.size(); at += EntrySize) {
        put32(dir, at + 68, NoStream);
        put32(dir, at + 72, NoStream);
        put32(dir, at + 76, NoStream);
    }
    std::vector<quint32> left(count, NoStream), right(count, NoStream), child(count, NoStream);
    // Colour 1 is black and 0 is red. Entries that are nobody's child, such as the root, stay
    // black.
    std::vector<char> color(count, 1);
    for (quint32 i = 0; i < count; ++i) {
        std::vector<int> kids = m_entries[i].children;
        if (kids.empty())
            continue;
        // Siblings are sorted with nameLess, and each subtree takes its middle entry as root, so
        // every tree is a search tree in the format's name order. For example, children A to E
        // give C at depth 0, A and D at depth 1, and B and E at depth 2, with B and E red.
        std::sort(kids.begin(), kids.end(), [&](int a, int b) {
            return nameLess(m_entries[static_cast<size_t>(a)].name, m_entries[static_cast<size_t>(b)].name);
        });
        std::vector<int> depth(count, 0);
        int maxDepth = 0;
        std::function<quint32(int, int, int)> build = [&](int lo, int hi, int d) -> quint32 {
            if (lo > hi)
                return NoStream;
            const int mid = (lo + hi) / 2;
            const auto id = static_cast<quint32>(kids[static_cast<size_t>(mid)]);
            depth[id] = d;
            maxDepth = std::max(maxDepth, d);
            left[id] = build(lo, mid - 1, d + 1);
            right[id] = build(mid + 1, hi, d + 1);
            return id;
        };
        child[i] = build(0, static_cast<int>(kids.size()) - 1, 0);
        // maxDepth > 0 keeps a lone child black.
        for (int k : kids)
            color[static_cast<size_t>(k)] =
                (maxDepth > 0 && depth[static_cast<size_t>(k)] == maxDepth) ? 0 : 1;
    }
    for (quint32 i = 0; i < count; ++i) {
        const Entry& e = m_entries[i];
        const qsizetype at = static_cast<qsizetype>(i) * EntrySize;
        const QString name = e.name.left(31);
        for (qsizetype k = 0; k < name.size(); ++k)
            put16(dir, at + 2 * k, name.at(k).unicode());
        // The name length is in bytes including the terminator, as run reads it back: an
        // 8-character name gives 18. The zero after the name comes from the zero-filled buffer.
        put16(dir, at + 64, static_cast<quint16>((name.size() + 1) * 2));
        dir[at + 66] = static_cast<char>(e.kind);
        dir[at + 67] = color[i];
        put32(dir, at + 68, left[i]);
        put32(dir, at + 72, right[i]);
        put32(dir, at + 76, child[i]);
        // clsid and times are padded or cut to exactly 16 bytes, so a short or empty value cannot
        // shift the fields after them.
        dir.replace(at + 80, 16, e.clsid.leftJustified(16, '\0', true));
        put32(dir, at + 96, e.stateBits);
        dir.replace(at + 100, 16, e.times.leftJustified(16, '\0', true));
        put32(dir, at + 116, start[i]);
        // The root records the mini stream's size and storages record 0. Only 32 bits are written,
        // which is all a version 3 reader uses.
        const qsizetype size = i == 0 ? miniStream.size() : (e.kind == Kind::Stream ? e.data.size() : 0);
        put32(dir, at + 120, static_cast<quint32>(size));
    }
    const quint32 firstDir = allocate(dir);

    // The FAT must also describe its own sectors and the DIFAT's: grow until it fits.
    const auto dataSectors = static_cast<quint32>(fat.size());
    const quint32 perSector = SectorSize / 4;
    quint32 fatSectors = 0, difatSectors = 0;
    for (;;) {
        // Example: with 10 data sectors, the first pass adds one FAT sector, and the second finds
        // its 128 entries cover 10 + 1 and stops. DIFAT sectors appear only past 109 FAT sectors,
        // one per 127 extra.
        const quint32 difatNeeded = fatSectors > HeaderDifatSlots
                                        ? (fatSectors - HeaderDifatSlots + perSector - 2) / (perSector - 1)
                                        : 0;
        if (fatSectors * perSector >= dataSectors + fatSectors + difatNeeded && difatNeeded == difatSectors)
            break;
        difatSectors = difatNeeded;
        if (fatSectors * perSector < dataSectors + fatSectors + difatSectors)
            ++fatSectors;
    }
    // FAT sectors follow the data sectors and DIFAT sectors follow the FAT, in the order they are
    // appended to out. The FAT marks them as such and fills its last sector with free entries.
    const quint32 firstFat = dataSectors;
    const quint32 firstDifat = dataSectors + fatSectors;
    for (quint32 k = 0; k < fatSectors; ++k)
        fat.push_back(FatSect);
    for (quint32 k = 0; k < difatSectors; ++k)
        fat.push_back(DifSect);
    fat.resize(static_cast<size_t>(fatSectors) * perSector, FreeSect);

    QByteArray out(SectorSize, '\0');
    out.replace(0, 8, signature());
    put16(out, 24, 0x003E);
    // Version 3 with shift 9 and mini shift 6 is the combination run accepts.
    put16(out, 26, 0x0003);
    put16(out, 28, 0xFFFE);
    put16(out, 30, 9);
    put16(out, 32, 6);
    put32(out, 44, fatSectors);
    put32(out, 48, firstDir);
    put32(out, 56, MiniCutoff);
    // An absent mini FAT or DIFAT is written as end of chain with a count of 0.
    put32(out, 60, miniFatSectors ? firstMiniFat : EndOfChain);
    put32(out, 64, miniFatSectors);
    put32(out, 68, difatSectors ? firstDifat : EndOfChain);
    put32(out, 72, difatSectors);
    // The header names the first 109 FAT sectors and leaves its unused slots free.
    for (int k = 0; k < HeaderDifatSlots; ++k)
        put32(out, 76 + 4 * k, static_cast<quint32>(k) < fatSectors ? firstFat + k : FreeSect);
    out += body;

    QByteArray fatBytes(static_cast<qsizetype>(fat.size()) * 4, '\0');
    for (size_t k = 0; k < fat.size(); ++k)
        put32(fatBytes, static_cast<qsizetype>(k) * 4, fat[k]);
    out += fatBytes;

    quint32 nextFat = HeaderDifatSlots;
    // Each DIFAT sector holds the next 127 FAT sector numbers, is free-filled after the last one,
    // and ends with the next DIFAT sector or end of chain.
    for (quint32 d = 0; d < difatSectors; ++d) {
        QByteArray s(SectorSize, '\xFF');
        for (quint32 k = 0; k < perSector - 1 && nextFat < fatSectors; ++k, ++nextFat)
            put32(s, static_cast<qsizetype>(k) * 4, firstFat + nextFat);
        put32(s, static_cast<qsizetype>(perSector - 1) * 4,
              d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
        out += s;
    }
    return out;
}
