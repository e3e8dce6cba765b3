/*
 * Builds the program's Failure exception and maps the program's own error numbers to their
 * standard English texts.
 */
#include "platform/Failure.h"

// The message also goes to runtime_error, as UTF-8 via toStdString, so what() carries it for code
// that only knows std::exception.
Failure::Failure(long number, const QString& message, const QString& nativeCode)
    : std::runtime_error(message.toStdString()), m_number(number), m_message(message),
      m_nativeCode(nativeCode)
{
}

QString failure::standardText(long number)
{
    switch (number) {
    case InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case OutOfMemory: return QStringLiteral("Out of memory");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case Internal: return QStringLiteral("Internal error");
    case FileNotFound: return QStringLiteral("File not found");
    case FileAlreadyOpen: return QStringLiteral("File already open");
    case DiskFull: return QStringLiteral("Disk full");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case PathFileAccess: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case ObjectRequired: return QStringLiteral("Object required");
    case ApplicationDefined: return QStringLiteral("Application-defined or object-defined error");
    // Any other number, database and driver errors included, has no standard text and gives "".
    default: return QString();
    }
}
