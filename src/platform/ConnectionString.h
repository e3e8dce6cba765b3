#pragma once

#include <QList>
#include <QPair>
#include <QString>

/**
 * An ADO-style connection string: "key=value" pairs separated by ";", keys compared without
 * regard to case. A value may be enclosed in double or single quotes, the enclosing quote
 * doubled inside it ("a;""b" reads a;"b), or in ODBC {braces}, kept with the value. Also the
 * quoted form of a value and the masked form of a whole string, which may be logged or shown.
 */
class ConnectionString
{
public:
    explicit ConnectionString(const QString& text = QString());

    /** The value of \a key ("" when absent); the first of several spellings that is present wins. */
    QString value(const QString& key) const;
    QString value(std::initializer_list<const char*> keys) const;
    bool contains(const QString& key) const;
    /** The pairs in their order, keys as written. */
    const QList<QPair<QString, QString>>& pairs() const { return m_pairs; }
    /** True when the value of pair \a index was written in {braces}, which it keeps. */
    bool braced(qsizetype index) const { return m_braced.value(index); }

    /**
     * \a value as it is written after "=": as it stands when it reads back so, else enclosed in
     * double quotes (single quotes when it holds double quotes and no single quote) with the
     * enclosing quote doubled inside.
     */
    static QString quoted(const QString& value);

    /**
     * \a text with the whole value of every password key (Password, PWD, "Jet OLEDB:Database
     * Password" ...) replaced by "****", quotes and braces included; the rest as written.
     */
    static QString masked(const QString& text);

    /** True for the keys whose values are secrets. */
    static bool isSecretKey(const QString& key);

private:
    struct Piece {
        QString key;
        QString value;
        qsizetype valueStart = 0; // the value as written, quotes or braces included
        qsizetype valueEnd = 0;
        bool braced = false;
    };
    static QList<Piece> scan(const QString& text);

    QList<QPair<QString, QString>> m_pairs;
    QList<bool> m_braced;
};
