#include "print/PrintDocumentModel.h"

#include "platform/Failure.h"

const PrintPage& PrintDocumentModel::page(int index) const
{
    if (index < m_first || index >= pageCount())
        throw Failure(failure::SubscriptOutOfRange,
                      QStringLiteral("page %1 of %2").arg(index + 1).arg(pageCount()));
    return m_pages[static_cast<size_t>(index - m_first)];
}

PrintPage& PrintDocumentModel::page(int index)
{
    return const_cast<PrintPage&>(static_cast<const PrintDocumentModel*>(this)->page(index));
}

PrintPage& PrintDocumentModel::addPage(double width, double height)
{
    PrintPage& p = m_pages.emplace_back();
    p.width = width;
    p.height = height;
    return p;
}

void PrintDocumentModel::dropFirst()
{
    if (m_pages.empty())
        return;
    m_pages.pop_front();
    ++m_first;
}

void PrintDocumentModel::clear()
{
    m_pages.clear();
    m_first = 0;
}

QStringList PrintDocumentModel::pageTexts(int index) const
{
    const PrintPage& p = page(index);
    QStringList out;
    for (const PrintText& t : p.texts)
        out << t.text;
    for (const PrintRow& r : p.rows)
        for (const PrintCell& c : r.cells)
            out << c.text;
    return out;
}
