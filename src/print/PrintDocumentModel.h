#pragma once

#include "print/PrintPage.h"

#include <vector>

/**
 * The pages of a print document as the layout engine left them; the renderer paints them and
 * tests read them. Pages are numbered from 0 here; the canvas's operations count from 1.
 */
class PrintDocumentModel
{
public:
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    bool isEmpty() const { return m_pages.empty(); }
    const PrintPage& page(int index) const;
    PrintPage& page(int index);
    const std::vector<PrintPage>& pages() const { return m_pages; }

    PrintPage& addPage(double width, double height);
    void clear() { m_pages.clear(); }

    /** Every text and cell text of page \a index, in the order drawn: handy when reading a page. */
    QStringList pageTexts(int index) const;

private:
    std::vector<PrintPage> m_pages;
};
