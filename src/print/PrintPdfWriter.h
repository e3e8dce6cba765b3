#pragma once

#include <QString>

class PrintDocumentModel;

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
