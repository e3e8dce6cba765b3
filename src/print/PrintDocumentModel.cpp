/*
 * Keeps the laid-out pages in a deque of slots, page numbers counting from m_first, and packs
 * finished pages into bytes once their weighed size passes a threshold. addPage appends a page and
 * calls packFinished. That weighs each page once it is older than the last two; after the
 * threshold is crossed, it packs every finished page as it comes. page() goes through open, which
 * unpacks a packed page when asked for and keeps the last OpenPages of those open, packing the one
 * asked for longest ago.
 */
#include "print/PrintDocumentModel.h"

#include "platform/Failure.h"
#include "print/PrintPagePacking.h"

#include <algorithm>

namespace
{
// Below this the pages stay as laid out: every document of a dozen stores, whatever its kind, is
// drawn and written without packing.
constexpr size_t DefaultThreshold = 128 * 1024 * 1024;
// The page being laid out and the one before it are still written to.
constexpr int UnfinishedPages = 2;
} // namespace

PrintDocumentModel::PrintDocumentModel() : m_threshold(DefaultThreshold) {}

PrintDocumentModel::~PrintDocumentModel() = default;

PrintPage& PrintDocumentModel::open(int index, bool writing) const
{
    if (index < m_first || index >= pageCount())
        throw Failure(failure::SubscriptOutOfRange,
                      QStringLiteral("page %1 of %2").arg(index + 1).arg(pageCount()));
    // Pages before m_first were let go by dropFirst, so the slot index is the page number less
    // m_first.
    Slot& slot = m_slots[static_cast<size_t>(index - m_first)];
    if (writing)
        slot.changed = true;
    // An empty packed buffer means the page was never packed: it is open and stays out of
    // m_opened.
    if (slot.packed.isEmpty())
        return *slot.open;
    // Already reopened: moved to the back so that it is the last to be packed again.
    if (const auto it = std::find(m_opened.begin(), m_opened.end(), index); it != m_opened.end()) {
        m_opened.erase(it);
        m_opened.push_back(index);
        return *slot.open;
    }
    if (!slot.open) {
        slot.open = std::make_unique<PrintPage>(pagepacking::unpack(slot.packed));
        // The packed bytes leave pictures out; pack kept them in the slot.
        slot.open->pictures = slot.pictures;
    }
    m_opened.push_back(index);
    // With OpenPages 8, opening a ninth packed page packs the one asked for longest ago, and
    // references to it stop being good.
    while (m_opened.size() > size_t(OpenPages)) {
        const int oldest = m_opened.front();
        m_opened.pop_front();
        if (oldest >= m_first && oldest < pageCount())
            pack(m_slots[static_cast<size_t>(oldest - m_first)]);
    }
    return *slot.open;
}

const PrintPage& PrintDocumentModel::page(int index) const
{
    return open(index, false);
}

PrintPage& PrintDocumentModel::page(int index)
{
    return open(index, true);
}

void PrintDocumentModel::pack(Slot& slot) const
{
    if (!slot.open)
        return;
    // An unchanged page keeps its earlier bytes, so only its open copy is freed.
    if (slot.packed.isEmpty() || slot.changed) {
        slot.packed = pagepacking::pack(*slot.open);
        slot.pictures = std::move(slot.open->pictures);
        slot.changed = false;
    }
    slot.open.reset();
}

void PrintDocumentModel::packFinished()
{
    // With 5 pages, pages 0 to 2 are finished; m_weighed makes sure each is weighed or packed only
    // once.
    const int finished = pageCount() - UnfinishedPages;
    for (; m_weighed < finished; ++m_weighed) {
        if (m_weighed < m_first)
            continue;
        Slot& slot = m_slots[static_cast<size_t>(m_weighed - m_first)];
        if (m_packing) {
            pack(slot);
            continue;
        }
        slot.weight = pagepacking::weight(*slot.open);
        m_openWeight += slot.weight;
    }
    if (m_packing || m_openWeight <= m_threshold)
        return;
    // From here on every finished page is packed as it is finished.
    m_packing = true;
    for (int index = m_first; index < finished; ++index) {
        Slot& slot = m_slots[static_cast<size_t>(index - m_first)];
        // Packed pages no longer count, so dropFirst subtracts nothing for them.
        slot.weight = 0;
        pack(slot);
    }
    m_openWeight = 0;
}

PrintPage& PrintDocumentModel::addPage(double width, double height)
{
    Slot& slot = m_slots.emplace_back();
    slot.open = std::make_unique<PrintPage>();
    slot.open->width = width;
    slot.open->height = height;
    // Taken before packFinished, which never touches the last two pages, so the reference stays
    // good.
    PrintPage& page = *slot.open;
    packFinished();
    return page;
}

void PrintDocumentModel::dropFirst()
{
    if (m_slots.empty())
        return;
    m_openWeight -= m_slots.front().weight;
    m_slots.pop_front();
    ++m_first;
    // Pages that were let go are never weighed, because they have no slot.
    m_weighed = std::max(m_weighed, m_first);
    m_opened.erase(
        std::remove_if(m_opened.begin(), m_opened.end(), [&](int index) { return index < m_first; }),
        m_opened.end());
}

void PrintDocumentModel::clear()
{
    m_slots.clear();
    m_opened.clear();
    m_openWeight = 0;
    // A cleared document starts unpacked, weighing pages again from page 0.
    m_packing = false;
    m_weighed = 0;
    m_first = 0;
}

int PrintDocumentModel::packedPages() const
{
    return static_cast<int>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.open; }));
}

QStringList PrintDocumentModel::pageTexts(int index) const
{
    // Goes through the const page(), so the page is not marked changed and need not be packed
    // again.
    const PrintPage& p = page(index);
    QStringList out;
    for (const PrintText& t : p.texts)
        out << t.text;
    for (const PrintRow& r : p.rows)
        for (const PrintCell& c : r.cells)
            out << c.text;
    return out;
}
