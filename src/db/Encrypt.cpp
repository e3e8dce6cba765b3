#include "db/Encrypt.h"

#include "app/ErrorLog.h"
#include "db/HandOver.h"
#include "platform/Codepage.h"
#include "platform/Failure.h"
#include "platform/SettingsStore.h"

#include <QList>

namespace
{
// The code page's code of each character: a lead byte and the byte after it make one code.
QList<uint> characterCodes(const QByteArray& bytes)
{
    QList<uint> codes;
    codes.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const uint b = static_cast<uchar>(bytes.at(i));
        if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
            codes << (b << 8 | static_cast<uchar>(bytes.at(i + 1)));
            i += 2;
        } else {
            codes << b;
            ++i;
        }
    }
    return codes;
}
} // namespace

QString Encrypt(const QString& text, const QString& key)
{
    try {
        if (key.isEmpty())
            throw Failure(failure::InvalidCall, failure::standardText(failure::InvalidCall));
        // The suite's programs scramble the code page's character codes, so the stored text is
        // the same bytes whichever of them wrote it.
        const QList<uint> keyCodes = characterCodes(cp950::encodeBytes(key));
        QByteArray result;
        qsizetype position = 0;
        for (const uint code : characterCodes(cp950::encodeBytes(text))) {
            const uint scrambled = code ^ keyCodes.at(position++ % keyCodes.size());
            if (scrambled > 0xFF)
                result.append(static_cast<char>(scrambled >> 8));
            result.append(static_cast<char>(scrambled & 0xFF));
        }
        return cp950::decodeBytes(result);
    } catch (...) {
        ErrLog(QStringLiteral("Encrypt"));
        return QString();
    }
}

QString PasswordKey()
{
    const QString key = settings::get(handover::KitApp, handover::KeySection, handover::KeyName);
    return key.isEmpty() ? handover::DefaultKey : key;
}
