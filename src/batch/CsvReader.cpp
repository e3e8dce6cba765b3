/*
 * Turns bytes into text by trying, in order, UTF-8 after a byte-order mark, strict UTF-8, then the
 * cp950 decoder, and splits that text into rows at commas.
 */
#include "batch/CsvReader.h"

#include "platform/Codepage.h"
#include "spreadsheet/DelimitedText.h"

#include <QStringDecoder>

QString CsvReader::decode(const QByteArray& bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.mid(bom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return cp950::decode(bytes);
}

QList<QStringList> CsvReader::parse(const QByteArray& bytes)
{
    return DelimitedText::split(decode(bytes), QLatin1Char(','));
}
