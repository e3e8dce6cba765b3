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
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_queuedBytes < MostQueuedBytes; });
    m_queuedBytes += piece.data.size() + size_t(piece.head.size());
    m_queue.push_back(std::move(piece));
    m_changed.notify_all();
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
    m_changed.wait(lock, [&] { return m_queue.empty() && !m_busy; });
}

void PdfOutput::end()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_changed.notify_all();
    }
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
    for (;;) {
        Piece piece;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_queue.empty() || m_stop; });
            if (m_queue.empty())
                break;
            piece = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
        }
        if (piece.object > 0) {
            if (m_offsets.size() <= size_t(piece.object))
                m_offsets.resize(size_t(piece.object) + 1, 0);
            m_offsets[size_t(piece.object)] = m_at;
        }
        if (piece.compress) {
            packed.resize(libdeflate_zlib_compress_bound(packer, piece.data.size()));
            const size_t length = packer
                                      ? libdeflate_zlib_compress(packer, piece.data.data(), piece.data.size(),
                                                                 packed.data(), packed.size())
                                      : 0;
            if (length == 0)
                m_ok = false;
            const QByteArray head = QByteArray::number(piece.object) + " 0 obj\n<< " + piece.head +
                                    " /Filter /FlateDecode /Length " +
                                    QByteArray::number(qulonglong(length)) + " >>\nstream\n";
            writeBytes(head.constData(), head.size());
            writeBytes(packed.data(), qsizetype(length));
            writeBytes("\nendstream\nendobj\n", 18);
        } else {
            writeBytes(piece.head.constData(), piece.head.size());
        }
        std::lock_guard lock(m_mutex);
        m_queuedBytes -= piece.data.size() + size_t(piece.head.size());
        m_busy = false;
        m_changed.notify_all();
    }
    libdeflate_free_compressor(packer);
}
