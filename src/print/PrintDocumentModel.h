#pragma once

#include "print/PrintPage.h"

#include <QByteArray>
#include <deque>
#include <iterator>
#include <memory>

/**
 * The pages of a print document as the layout engine left them; the renderer paints them and
 * tests read them. Pages are numbered from 0 here; the canvas's operations count from 1. A
 * document streamed to its output lets its finished pages go: it still counts them, but keeps
 * only those from firstKept() on.
 *
 * A document kept whole for its preview and later printing (the notes of a hundred stores are
 * tens of thousands of pages) packs its finished pages once they hold more than a few hundred
 * pages' worth of memory, and opens them again one at a time as they are asked for. A reference
 * to a page stays good while fewer than OpenPages other packed pages are asked for.
 */
class PrintDocumentModel
{
public:
    /** Packed pages held open at once, those asked for last. */
    static constexpr int OpenPages = 8;

    PrintDocumentModel();
    ~PrintDocumentModel();
    PrintDocumentModel(const PrintDocumentModel&) = delete;
    PrintDocumentModel& operator=(const PrintDocumentModel&) = delete;

    int pageCount() const { return m_first + static_cast<int>(m_slots.size()); }
    bool isEmpty() const { return pageCount() == 0; }
    /** Page \a index; throws for a page not counted or already let go. */
    const PrintPage& page(int index) const;
    PrintPage& page(int index);

    /** The pages kept, in order: all of them unless the document is streamed. */
    class Pages
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = PrintPage;
            using difference_type = int;
            using pointer = const PrintPage*;
            using reference = const PrintPage&;
            Iterator(const PrintDocumentModel* doc, int index) : m_doc(doc), m_index(index) {}
            const PrintPage& operator*() const { return m_doc->page(m_index); }
            Iterator& operator++()
            {
                ++m_index;
                return *this;
            }
            bool operator==(const Iterator& other) const { return m_index == other.m_index; }
            bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

        private:
            const PrintDocumentModel* m_doc;
            int m_index;
        };
        explicit Pages(const PrintDocumentModel* doc) : m_doc(doc) {}
        Iterator begin() const { return Iterator(m_doc, m_doc->firstKept()); }
        Iterator end() const { return Iterator(m_doc, m_doc->pageCount()); }
        bool empty() const { return m_doc->m_slots.empty(); }
        size_t size() const { return m_doc->m_slots.size(); }

    private:
        const PrintDocumentModel* m_doc;
    };
    Pages pages() const { return Pages(this); }
    /** The first page kept. */
    int firstKept() const { return m_first; }

    PrintPage& addPage(double width, double height);
    /** Lets the first kept page go; it still counts. */
    void dropFirst();
    void clear();

    /** Every text and cell text of page \a index, in the order drawn: handy when reading a page. */
    QStringList pageTexts(int index) const;

    /** How many of the kept pages are held packed now. */
    int packedPages() const;
    /** Packs finished pages once the open ones hold more than \a bytes (for tests; default 128 MB). */
    void setPackingThreshold(size_t bytes) { m_threshold = bytes; }

private:
    struct Slot {
        std::unique_ptr<PrintPage> open; // null while packed
        QByteArray packed;               // empty while never packed
        std::vector<PrintPicture> pictures;
        bool changed = false; // opened for writing since it was packed
        size_t weight = 0;    // counted in m_openWeight: finished, open and never packed
    };
    PrintPage& open(int index, bool writing) const;
    void packFinished();
    void pack(Slot& slot) const;

    mutable std::deque<Slot> m_slots;
    mutable std::deque<int> m_opened; // packed pages opened again, the last asked for at the back
    size_t m_openWeight = 0;          // of the finished pages not yet packed
    size_t m_threshold;
    bool m_packing = false;
    int m_weighed = 0; // pages before this one are counted in m_openWeight or packed
    int m_first = 0;
};
