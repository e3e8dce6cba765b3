#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

/**
 * An OLE2 compound file (the container of Excel 97-2003 workbooks) held in memory: a tree of
 * storages and streams. Reads version 3 and 4 files; writes version 3 (512-byte sectors), with
 * the mini stream for streams under 4096 bytes and DIFAT sectors when the FAT outgrows the header.
 */
class CompoundFile
{
public:
    enum class Kind { Storage = 1, Stream = 2, Root = 5 };

    struct Entry {
        QString name;
        Kind kind = Kind::Stream;
        QByteArray clsid = QByteArray(16, '\0');
        quint32 stateBits = 0;
        QByteArray times = QByteArray(16, '\0'); // creation and modification FILETIMEs, kept as read
        QByteArray data;                         // streams only
        std::vector<int> children;               // storages and the root only
    };

    /** An empty file: only the root storage. */
    CompoundFile();

    /** Parses \a bytes; on a malformed file returns nothing and puts the reason in \a error. */
    static std::optional<CompoundFile> parse(const QByteArray& bytes, QString* error = nullptr);

    /** The whole file as it would be written to disk. */
    QByteArray serialize() const;

    static constexpr int root = 0;
    const Entry& entry(int index) const { return m_entries.at(static_cast<size_t>(index)); }
    int entryCount() const { return static_cast<int>(m_entries.size()); }

    /** The child of storage \a parent named \a name (compared as the format does, ignoring case), or -1. */
    int find(int parent, const QString& name) const;

    /** Adds a stream under \a parent, or replaces the data of the stream of that name. */
    int setStream(int parent, const QString& name, const QByteArray& data);
    int addStorage(int parent, const QString& name);

private:
    std::vector<Entry> m_entries;
};
