#pragma once

#include <QString>

/**
 * How long a save waits for another workstation's save before it gives up: the key
 * SaveLockTimeout of section PARAM in IDPARAM.INI, in seconds (0 to 3600); 60 when the key is
 * missing or not a whole number in that range.
 */
class SaveLockTimeout
{
public:
    static constexpr const char* Section = "PARAM";
    static constexpr const char* Key = "SaveLockTimeout";
    static constexpr int DefaultSeconds = 60;
    static constexpr int MaxSeconds = 3600;

    /** The setting as the installation's IDPARAM.INI (IniPath) holds it now. */
    static int seconds();
    /** The seconds \a text stands for by the rule above. */
    static int fromText(const QString& text);
};
