#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/**
 * A Windows INI text read and changed line by line: "[section]" headers and "key=value" lines,
 * names compared without regard to case, ";" comment lines. Values are read as the system's INI
 * reader reads them (the rest of the line after the first "=", blanks around it removed, one pair
 * of enclosing quotes dropped); lines that are not changed are written back as they were read.
 */
class IniDocument
{
public:
    IniDocument() = default;
    /** Reads \a text; CR LF and LF line ends alike. */
    explicit IniDocument(const QString& text);

    /** The value of \a key in \a section as the system reads it; nullopt when there is none. */
    std::optional<QString> value(const QString& section, const QString& key) const;
    /** The same before its enclosing quotes are dropped: the line's text after "=", trimmed. */
    std::optional<QString> rawValue(const QString& section, const QString& key) const;

    /**
     * Makes the line of \a key in \a section read "key=" + \a rawValue: the first such line is
     * replaced and any later one removed; else the line ends the section, else a new section
     * ends the text.
     */
    void setRawValue(const QString& section, const QString& key, const QString& rawValue);
    /** Removes every line of \a key in \a section; false when there was none. */
    bool remove(const QString& section, const QString& key);

    /** The lines joined by CR LF, the last one ended too ("" for no lines). */
    QString text() const;

    /** \a raw without one pair of enclosing quotes (" or '), as the system's reader drops them. */
    static QString unquoted(const QString& raw);

    /**
     * The most bytes an INI file is read with. The suite's INI files hold some dozen keys, a few
     * kilobytes: past this a file is no configuration, and reading it whole would only fill memory.
     */
    static constexpr qint64 FileLimit = 1024 * 1024;

private:
    struct Line {
        bool isSection = false;
        QString name; // the section's name, or the key ("" for other lines)
    };
    static Line classify(const QString& line);
    /** The index of the first line of \a key in the first \a section that holds it, -1 when none. */
    qsizetype find(const QString& section, const QString& key) const;

    QStringList m_lines;
};
