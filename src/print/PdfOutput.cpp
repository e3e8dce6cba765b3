#include "print/PdfOutput.h"

#include <QIODevice>

#include <libdeflate.h>

namespace
{
// Pages drawn ahead of the packing wait beyond this much: the memory of a document stays a few
// pages' worth whatever its length.
constexpr size_t MostQueuedBytes = 8 * 1024 * 1024;
// The fastest level: a page's drawing is repetitive enough that it still shrinks to a sixth.
constexpr int PackingLevel = 1;
constexpr size_t MostSpareBuffers = 4;
constexpr size_t MostSpareCapacity = 1024 * 1024; // a font's tables are not kept
} // namespace

PdfOutput::PdfOutput(QIODevice& out) : m_out(out)
{
    m_thread = std::thread([this] { run(); });
}

PdfOutput::~PdfOutput()
{
    end();
}

void PdfOutput::put(Piece piece)
{
    bool wake = false;
    {
        std::unique_lock lock(m_mutex);
        if (m_queuedBytes >= MostQueuedBytes) {
            m_drawerWaits = true;
            m_room.wait(lock, [&] { return m_queuedBytes < MostQueuedBytes; });
            m_drawerWaits = false;
        }
        m_queuedBytes += piece.data.size() + size_t(piece.head.size());
        m_queue.push_back(std::move(piece));
        wake = m_writerWaits;
    }
    // Waking a thread is a system call; a page gives several pieces and the writer mostly has
    // work in hand, so it is woken only when it sleeps.
    if (wake)
        m_work.notify_one();
}

std::string PdfOutput::pageBuffer()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_spare.empty()) {
            std::string buffer = std::move(m_spare.back());
            m_spare.pop_back();
            return buffer;
        }
    }
    std::string buffer;
    buffer.reserve(256 * 1024);
    return buffer;
}

void PdfOutput::raw(QByteArray bytes)
{
    put(Piece{0, std::move(bytes), {}, false});
}

void PdfOutput::object(int number, QByteArray body)
{
    put(Piece{number, QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n", {}, false});
}

void PdfOutput::stream(int number, QByteArray dictionary, std::string data)
{
    put(Piece{number, std::move(dictionary), std::move(data), true});
}

void PdfOutput::drain()
{
    std::unique_lock lock(m_mutex);
    m_drawerWaits = true;
    m_room.wait(lock, [&] { return m_queue.empty() && !m_busy; });
    m_drawerWaits = false;
}

void PdfOutput::end()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stop = true;
    }
    m_work.notify_one();
    m_thread.join();
}

void PdfOutput::writeBytes(const char* data, qsizetype size)
{
    if (size <= 0)
        return;
    if (m_out.write(data, size) != size)
        m_ok = false;
    m_at += size;
}

void PdfOutput::run()
{
    libdeflate_compressor* packer = libdeflate_alloc_compressor(PackingLevel);
    std::string packed;
    std::deque<Piece> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_queue.empty() && !m_stop) {
                m_writerWaits = true;
                m_work.wait(lock, [&] { return !m_queue.empty() || m_stop; });
                m_writerWaits = false;
            }
            if (m_queue.empty())
                break;
            batch.swap(m_queue);
            m_busy = true;
        }
        for (Piece& piece : batch)
            writePiece(piece, packer, packed);
        batch.clear();
        std::lock_guard lock(m_mutex);
        m_busy = false;
        if (m_drawerWaits)
            m_room.notify_one();
    }
    libdeflate_free_compressor(packer);
}

void PdfOutput::writePiece(Piece& piece, libdeflate_compressor* packer, std::string& packed)
{
    if (piece.object > 0) {
        if (m_offsets.size() <= size_t(piece.object))
            m_offsets.resize(size_t(piece.object) + 1, 0);
        m_offsets[size_t(piece.object)] = m_at;
    }
    if (piece.compress) {
        packed.resize(libdeflate_zlib_compress_bound(packer, piece.data.size()));
        const size_t length = packer ? libdeflate_zlib_compress(packer, piece.data.data(), piece.data.size(),
                                                                packed.data(), packed.size())
                                     : 0;
        if (length == 0)
            m_ok = false;
        const QByteArray head = QByteArray::number(piece.object) + " 0 obj\n<< " + piece.head +
                                " /Filter /FlateDecode /Length " + QByteArray::number(qulonglong(length)) +
                                " >>\nstream\n";
        writeBytes(head.constData(), head.size());
        writeBytes(packed.data(), qsizetype(length));
        writeBytes("\nendstream\nendobj\n", 18);
    } else {
        writeBytes(piece.head.constData(), piece.head.size());
    }
    std::lock_guard lock(m_mutex);
    m_queuedBytes -= piece.data.size() + size_t(piece.head.size());
    // A page's buffer goes back to the drawing side, so pages do not each map and fault in a
    // fresh quarter of a megabyte.
    if (piece.compress && m_spare.size() < MostSpareBuffers && piece.data.capacity() <= MostSpareCapacity) {
        piece.data.clear();
        m_spare.push_back(std::move(piece.data));
    }
    if (m_drawerWaits && m_queuedBytes < MostQueuedBytes)
        m_room.notify_one();
}
