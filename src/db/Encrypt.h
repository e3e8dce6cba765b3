#pragma once

#include <QString>

/**
 * Repeating-key XOR of the code page (CP950) codes of the characters of \a text with those of
 * \a key, one code per character (two bytes for a Chinese one); its own inverse.
 * "" with an error record and box (under "Encrypt") when the key is empty.
 */
QString Encrypt(const QString& text, const QString& key);

/** The key of the stored database password: setting ID_KIT / Security / DBPwdKey, "IDMENU" when unset. */
QString PasswordKey();
