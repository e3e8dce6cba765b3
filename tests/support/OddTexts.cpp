/*
 * Gives the free texts that a document must keep whole, and names of a given length.
 */
#include "support/OddTexts.h"

QList<OddText> oddTexts()
{
    return {
        {"row separator", QStringLiteral("冷藏;勿壓")},   {"column separator", QStringLiteral("A|B 鮮奶")},
        {"report separator", QStringLiteral("#12 特價")}, {"quotes", QStringLiteral("Joe's \"Best\" 餅乾")},
        {"line break", QStringLiteral("上層\n下層")},     {"forty characters", longName(40)},
        {"beyond Big5", QStringLiteral("草莓🍓𠀋果醬")}};
}

QString longName(int length)
{
    // Twenty-six characters, all in the basic plane, so size() counts characters.
    const QString words = QStringLiteral("有機冷壓初榨橄欖油西班牙進口玻璃瓶裝特級鮮奶油蛋糕捲");
    QString name;
    // The phrase is repeated until it is long enough, then cut. For example, length 40 takes two
    // copies (52 characters) and keeps 40; length 0 or less gives an empty name.
    while (name.size() < length)
        name += words;
    return name.left(length);
}
