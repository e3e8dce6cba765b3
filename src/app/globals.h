#pragma once

#include <QString>

// Process-wide settings, written by start-up and the steps that own them, read everywhere else.

// From the configuration file (InitGlobal).
extern QString CustName;
extern QString Calendar;
extern QString DateSep;
extern QString LogoFile;
extern QString UserID;

// Paths fixed by InitGlobal.
extern QString IniPath;
extern QString LogPath;
extern QString ErrPath;

// Dialect settings: DateQuote starts as "'"; the connection step sets them all.
extern QString DBType;
extern QString NowFunc;
extern QString DateQuote;
extern QString LikeChar;
extern QString IdentitySQL;

// The shared message text that callers fill and hand to a message window, and the refusal
// reason that start-up receives.
extern QString LastMsg;
// The shared buffer in which procedures assemble SQL before running it.
extern QString SqlText;

namespace app {

/** The program's title, used on message boxes. */
inline constexpr const char16_t* Title = u"總部配送作業";

/** The program's name: the executable's file name without folder and extension. */
QString programName();
/** The program's folder: the executable's folder. */
QString programFolder();
/** Overrides both for tests and tools that run beside another executable. */
void setProgram(const QString& folder, const QString& name);

/** Resets every global to its empty initial value. */
void resetGlobals();

} // namespace app
