#pragma once

#include "print/PrintPage.h"

#include <deque>

/**
 * The pages of a print document as the layout engine left them; the renderer paints them and
 * tests read them. Pages are numbered from 0 here; the canvas's operations count from 1. A
 * document streamed to its output lets its finished pages go: it still counts them, but keeps
 * only those from firstKept() on.
 */
class PrintDocumentModel
{
public:
    int pageCount() const { return m_first + static_cast<int>(m_pages.size()); }
    bool isEmpty() const { return pageCount() == 0; }
    /** Page \a index; throws for a page not counted or already let go. */
    const PrintPage& page(int index) const;
    PrintPage& page(int index);
    /** The pages kept: all of them unless the document is streamed. */
    const std::deque<PrintPage>& pages() const { return m_pages; }
    /** The first page kept. */
    int firstKept() const { return m_first; }

    PrintPage& addPage(double width, double height);
    /** Lets the first kept page go; it still counts. */
    void dropFirst();
    void clear();

    /** Every text and cell text of page \a index, in the order drawn: handy when reading a page. */
    QStringList pageTexts(int index) const;

private:
    std::deque<PrintPage> m_pages;
    int m_first = 0;
};
