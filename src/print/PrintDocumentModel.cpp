#include "print/PrintDocumentModel.h"

#include "platform/Failure.h"

const PrintPage& PrintDocumentModel::page(int index) const
{
    if (index < 0 || index >= pageCount())
        throw Failure(failure::SubscriptOutOfRange,
                      QStringLiteral("page %1 of %2").arg(index + 1).arg(pageCount()));
    return m_pages[static_cast<size_t>(index)];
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
