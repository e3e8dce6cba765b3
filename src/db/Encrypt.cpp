#include "db/Encrypt.h"

#include "app/ErrorLog.h"
#include "db/HandOver.h"
#include "platform/Failure.h"
#include "platform/SettingsStore.h"

QString Encrypt(const QString& text, const QString& key)
{
    try {
        if (key.isEmpty())
            throw Failure(failure::InvalidCall, failure::standardText(failure::InvalidCall));
        QString result = text;
        for (int i = 0; i < result.size(); ++i)
            result[i] =
                QChar(static_cast<char16_t>(result.at(i).unicode() ^ key.at(i % key.size()).unicode()));
        return result;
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
