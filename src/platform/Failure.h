#pragma once

#include <QString>
#include <stdexcept>

/**
 * The one exception type that crosses a layer: the failing component's error number and
 * message, as the error loggers record them. A database error carries the driver's code and text.
 */
class Failure : public std::runtime_error {
public:
    Failure(long number, const QString& message, const QString& nativeCode = QString());

    long number() const { return m_number; }
    const QString& message() const { return m_message; }
    /** The driver's own code as it gave it (PostgreSQL's SQLSTATE, "55P03"); "" when there is none. */
    const QString& nativeCode() const { return m_nativeCode; }

private:
    long m_number;
    QString m_message;
    QString m_nativeCode;
};

// The program's own failures, numbered as the suite's other programs number them.
namespace failure {
constexpr long InvalidCall = 5;
constexpr long Overflow = 6;
constexpr long OutOfMemory = 7;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long Internal = 51;
constexpr long FileNotFound = 53;
constexpr long FileAlreadyOpen = 55;
constexpr long DiskFull = 61;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccess = 75;
constexpr long PathNotFound = 76;
constexpr long ObjectRequired = 424;
constexpr long ApplicationDefined = 1004;

/** The standard text that belongs to \a number, "" when the number has none of its own. */
QString standardText(long number);
} // namespace failure
