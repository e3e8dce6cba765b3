#pragma once

#include <QList>
#include <QPair>
#include <QString>

/**
 * An ADO-style connection string: "key=value" pairs separated by ";", keys compared without
 * regard to case, values optionally in {braces} or quotes. Also the masked form that may be
 * logged or shown: every password value replaced by "****".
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

    /** \a text with the values of Password, PWD and "Jet OLEDB:Database Password" replaced by "****". */
    static QString masked(const QString& text);

private:
    QList<QPair<QString, QString>> m_pairs;
};
