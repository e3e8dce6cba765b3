#include "spreadsheet/SharedStringTable.h"

#include "spreadsheet/BiffRecord.h"

#include <algorithm>

namespace
{
constexpr qsizetype MaxChars = 32767; // the longest text a cell can hold
}

SharedStringTable::SharedStringTable() : m_records(1, QByteArray(8, '\0')) {}

std::optional<SharedStringTable> SharedStringTable::continuing(const std::vector<QByteArray>& recordData)
{
    if (recordData.empty() || recordData.front().size() < 8)
        return std::nullopt;
    if (std::any_of(recordData.begin(), recordData.end(),
                    [](const QByteArray& d) { return d.size() > biff::MaxData; }))
        return std::nullopt;
    SharedStringTable table;
    table.m_records = recordData;
    table.m_total = biff::get32(recordData.front(), 0);
    table.m_unique = biff::get32(recordData.front(), 4);
    return table;
}

// The record to write \a bytes into: the last one, or a new CONTINUE record when they do not fit.
QByteArray& SharedStringTable::room(qsizetype bytes)
{
    if (m_records.back().size() + bytes > biff::MaxData)
        m_records.emplace_back();
    return m_records.back();
}

quint32 SharedStringTable::add(const QString& text)
{
    ++m_total;
    const QString s = text.left(MaxChars);
    if (auto it = m_added.constFind(s); it != m_added.constEnd())
        return it.value();

    const bool wide = std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0xFF; });
    const int width = wide ? 2 : 1;
    // The string's header must not be split from its first character.
    QByteArray* record = &room(3 + (s.isEmpty() ? 0 : width));
    *record += biff::le16(static_cast<quint16>(s.size()));
    record->append(wide ? '\x01' : '\x00');
    qsizetype done = 0;
    while (done < s.size()) {
        qsizetype fit = (biff::MaxData - record->size()) / width;
        if (fit == 0) {
            // A string that goes on in a CONTINUE record repeats its width flag there.
            m_records.emplace_back();
            record = &m_records.back();
            record->append(wide ? '\x01' : '\x00');
            continue;
        }
        fit = std::min(fit, s.size() - done);
        for (qsizetype i = done; i < done + fit; ++i) {
            const char16_t c = s.at(i).unicode();
            record->append(static_cast<char>(c & 0xFF));
            if (wide)
                record->append(static_cast<char>(c >> 8));
        }
        done += fit;
    }
    const quint32 index = m_unique++;
    m_added.insert(s, index);
    return index;
}

QByteArray SharedStringTable::records() const
{
    QByteArray out;
    QByteArray first = m_records.front();
    biff::put32(first, 0, m_total);
    biff::put32(first, 4, m_unique);
    biff::append(out, biff::Sst, first);
    for (size_t i = 1; i < m_records.size(); ++i)
        biff::append(out, biff::Continue, m_records[i]);
    return out;
}
