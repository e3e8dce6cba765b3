/*
 * Holds an INI text as its list of lines and works on it by linear scans. classify() reduces a
 * line to a section header, a key, or neither. find() walks the sections to the first matching key
 * line, and the readers and writers build on find(). The writers replace, insert or delete whole
 * lines, so every other line keeps its exact text when text() joins the lines again.
 */
#include "platform/IniDocument.h"

namespace
{
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

IniDocument::IniDocument(const QString& text)
{
    // An empty text gives no lines, so text() returns "" again rather than a lone line end.
    if (text.isEmpty())
        return;
    m_lines = text.split(QLatin1Char('\n'));
    for (QString& line : m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // The line end of the last line leaves an empty piece behind.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

IniDocument::Line IniDocument::classify(const QString& line)
{
    const QString t = line.trimmed();
    Line result;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        result.isSection = true;
        // A header without ']' takes the rest of the line as its name: "[ab" names section "ab",
        // and "[ a ] x" names "a".
        result.name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return result;
    }
    if (t.startsWith(QLatin1Char(';')))
        return result;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // eq > 0 leaves lines that start with '=' keyless, and lines without '=' get no key either, so
    // neither kind ever matches.
    if (eq > 0)
        result.name = t.left(eq).trimmed();
    return result;
}

qsizetype IniDocument::find(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line line = classify(m_lines.at(i));
        // A repeated section name switches matching back on, so a key can be found in any section
        // of that name.
        if (line.isSection)
            inSection = sameName(line.name, section);
        else if (inSection && !line.name.isEmpty() && sameName(line.name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::rawValue(const QString& section, const QString& key) const
{
    const qsizetype at = find(section, key);
    if (at < 0)
        return std::nullopt;
    const QString& line = m_lines.at(at);
    // Only the first '=' splits the line: "a = b=c" reads "b=c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const auto raw = rawValue(section, key);
    return raw ? std::optional<QString>(unquoted(*raw)) : std::nullopt;
}

QString IniDocument::unquoted(const QString& raw)
{
    // Quotes are dropped only when both ends hold the same quote: 'x' gives x, while 'x" and a
    // lone quote stay as they are.
    if (raw.size() >= 2 && raw.front() == raw.back() &&
        (raw.front() == QLatin1Char('"') || raw.front() == QLatin1Char('\'')))
        return raw.mid(1, raw.size() - 2);
    return raw;
}

void IniDocument::setRawValue(const QString& section, const QString& key, const QString& rawValue)
{
    const QString text = key + QLatin1Char('=') + rawValue;
    const qsizetype at = find(section, key);
    if (at >= 0) {
        m_lines[at] = text;
        // A later line of the same key would only confuse a reader that takes the last one.
        bool inSection = true;
        // The scan goes past the section's end, because a later section of the same name counts as
        // the same section.
        for (qsizetype i = at + 1; i < m_lines.size();) {
            const Line line = classify(m_lines.at(i));
            if (line.isSection)
                inSection = sameName(line.name, section);
            if (inSection && !line.isSection && !line.name.isEmpty() && sameName(line.name, key))
                m_lines.removeAt(i);
            else
                ++i;
        }
        return;
    }
    // Append to the first section of that name, after its last line that is not blank.
    qsizetype insertAt = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line line = classify(m_lines.at(i));
        if (line.isSection) {
            // The search stops at the first header after the first matching section, so a later
            // section of the same name never receives the new line.
            if (inSection)
                break;
            inSection = sameName(line.name, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection && !m_lines.at(i).trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (insertAt >= 0) {
        m_lines.insert(insertAt, text);
        return;
    }
    // A blank line separates the new section from text that does not already end with one.
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines << QString();
    m_lines << QLatin1Char('[') + section + QLatin1Char(']') << text;
}

bool IniDocument::remove(const QString& section, const QString& key)
{
    bool removed = false;
    qsizetype at;
    // find() starts again from the top after each removal, so duplicates in any section of that
    // name are removed too.
    while ((at = find(section, key)) >= 0) {
        m_lines.removeAt(at);
        removed = true;
    }
    return removed;
}

QString IniDocument::text() const
{
    if (m_lines.isEmpty())
        return QString();
    return m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
