/*
 * Registers Qt font substitutions so that text naming a Windows Chinese or Latin face that is not
 * installed draws with an installed AR PL, Liberation or DejaVu family instead.
 */
#include "platform/FontFallback.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void installFontFallbacks()
{
    struct Fallback {
        const char16_t* name;
        QStringList substitutes;
    };
    const Fallback fallbacks[] = {
        {u"標楷體", {QStringLiteral("AR PL UKai TW"), QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing TW")}},
        {u"DFKai-SB", {QStringLiteral("AR PL UKai TW"), QStringLiteral("AR PL UMing TW")}},
        {u"細明體", {QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing CN")}},
        {u"新細明體", {QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing CN")}},
        {u"MingLiU", {QStringLiteral("AR PL UMing TW")}},
        {u"PMingLiU", {QStringLiteral("AR PL UMing TW")}},
        {u"Times New Roman",
         {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("AR PL UMing TW")}},
    };
    // The families are read once here, so fonts installed later are not considered.
    const QStringList installed = QFontDatabase::families();
    for (const Fallback& f : fallbacks) {
        const QString name = QString::fromUtf16(f.name);
        // An installed face needs no substitutes and keeps its own glyphs.
        if (installed.contains(name))
            continue;
        // Keeps the installed substitutes in their listed order, with AR PL UMing TW appended last
        // when it is installed. For example, Times New Roman absent with Liberation Serif and AR
        // PL UMing TW installed gets those two, in that order.
        QStringList present;
        for (const QString& s : f.substitutes)
            if (installed.contains(s))
                present << s;
        // Chinese text in a Latin face must still find its glyphs.
        if (!present.contains(QStringLiteral("AR PL UMing TW")) && installed.contains(QStringLiteral("AR PL UMing TW")))
            present << QStringLiteral("AR PL UMing TW");
        // When none of the substitutes is installed, the name gets no substitution at all.
        if (!present.isEmpty())
            QFont::insertSubstitutions(name, present);
    }
}
