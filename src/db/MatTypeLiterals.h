#pragma once

#include <QString>
#include <QStringList>

/**
 * The material-type field's text ('A','B') taken apart into its type codes and put back together
 * through QuotStr, so that only literals reach the SQL whoever built the selection.
 */
class MatTypeLiterals
{
public:
    /** The codes of \a text in order; throws Failure when it is not a list of quoted literals. */
    static QStringList codes(const QString& text);
    /** \a text rebuilt from its codes, each through QuotStr, joined by ","; "" for a blank text. */
    static QString requoted(const QString& text);
};
