#pragma once

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QIODevice;
struct libdeflate_compressor;

/**
 * The bytes of a PDF file in the order they are given, with the offset of every object: the
 * streams are compressed and everything is written on a thread of its own, so that a document's
 * next page is drawn while the last one is packed. At most a few pages wait at any time.
 */
class PdfOutput
{
public:
    /** Writes to \a out, which only this output's thread touches until end(). */
    explicit PdfOutput(QIODevice& out);
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    void raw(QByteArray bytes);
    /** Object \a number: "\a number 0 obj", \a body, "endobj". */
    void object(int number, QByteArray body);
    /** Object \a number as a compressed stream of \a data, \a dictionary's entries in its dictionary. */
    void stream(int number, QByteArray dictionary, std::string data);

    /** An empty buffer for a page's stream, one the output is done with where it has one. */
    std::string pageBuffer();

    /** Waits until everything given is written; then offsets() and size() tell where it went. */
    void drain();
    const std::vector<qint64>& offsets() const { return m_offsets; }
    qint64 size() const { return m_at; }
    /** Writes what is left and stops the thread. */
    void end();
    /** Whether every byte so far reached the device. */
    bool ok() const { return m_ok; }

private:
    struct Piece {
        int object = 0;
        QByteArray head;
        std::string data;
        bool compress = false;
    };
    void put(Piece piece);
    void run();
    void writePiece(Piece& piece, libdeflate_compressor* packer, std::string& packed);
    void writeBytes(const char* data, qsizetype size);

    QIODevice& m_out;
    std::mutex m_mutex;
    std::condition_variable m_work; // the writer waits for pieces
    std::condition_variable m_room; // the drawing side waits for room or for the end
    std::deque<Piece> m_queue;
    std::vector<std::string> m_spare;
    size_t m_queuedBytes = 0;
    bool m_busy = false;
    bool m_writerWaits = false;
    bool m_drawerWaits = false;
    bool m_stop = false;
    std::atomic<bool> m_ok{true};
    // The thread's own until drain() or end() hands them over.
    std::vector<qint64> m_offsets;
    qint64 m_at = 0;
    std::thread m_thread;
};
