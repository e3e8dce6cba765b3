#pragma once

#include <QString>
#include <exception>
#include <memory>

class PrintDocumentModel;
struct PrintPage;

/** Writes print documents as PDF files with their fonts embedded. */
class PrintPdfWriter
{
public:
    /**
     * Writes every page of \a document to \a path, replacing the file only when the whole
     * document was written; throws Failure when it cannot (FileWriteFailure, naming the file and the
     * reason, when the file is what failed). An empty document gives one blank page.
     */
    static void write(const PrintDocumentModel& document, const QString& path,
                      const QString& title = QString());
};

/**
 * A PDF file written a page at a time, as a document is laid out: only the page in hand is held.
 * The file is started at the first page and replaces \a path at finish(), whole or not at all.
 * Taking a page never throws, so a failure cannot break off the layout that feeds it; the first
 * one is kept and thrown by finish().
 */
class PrintPdfStream
{
public:
    explicit PrintPdfStream(const QString& path, const QString& title = QString());
    ~PrintPdfStream();
    PrintPdfStream(const PrintPdfStream&) = delete;
    PrintPdfStream& operator=(const PrintPdfStream&) = delete;

    void addPage(const PrintPage& page);
    int pageCount() const { return m_pages; }
    /** Ends the file and puts it in place (one blank page when none came); throws as write() does. */
    void finish();

private:
    struct Open;
    void start();

    QString m_path;
    QString m_title;
    std::unique_ptr<Open> m_open;
    std::exception_ptr m_failure;
    int m_pages = 0;
};
