#pragma once

#include <QDateTime>
#include <QString>

/** The error the guarded body failed with: its number and message, as the loggers record them. */
struct ErrorInfo {
    long number = 0;
    QString description;
    /** The text that belongs to the number (the description when the number has no own text). */
    QString numberText() const;
};

/**
 * The error being handled: call inside a catch block. A Failure gives its number and message,
 * any other exception the internal-error number and its what(); outside a handler, number 0.
 */
ErrorInfo currentError();

/** Beep, append the record to ErrPath, show it in a warning box, pointer back to default. */
void ErrLog(const QString& procedure);
void ErrLog(const QString& procedure, const ErrorInfo& error);
/** Only the record, with the text belonging to the error number. */
void ErrLogSilent(const QString& procedure);
void ErrLogSilent(const QString& procedure, const ErrorInfo& error);
/** As ErrLog, with the number's text; returns the button pressed (always OK). */
int ErrLogReply(const QString& procedure);
int ErrLogReply(const QString& procedure, const ErrorInfo& error);

/** Appends "YYYY-MM-DD HH:MM:SS => text" CR LF to \a path, LogPath when empty. */
void WriteLog(const QString& text, const QString& path = QString());
/**
 * From now on the Qt SQL drivers' own warnings ("QPSQLDriver::rollbackTransaction: Database not
 * open", the server's notices) go to the trace log, once its path is known, and not to the
 * clerk's or the job's standard error; every other message goes where it went.
 */
void routeDriverNoiseToTraceLog();

/** Deletes \a path when it is longer than kilobytes × 1024 bytes; failures ignored. */
void LimitLogSize(const QString& path, long kilobytes);

namespace errlog {
/** The six-line record (CR LF each) of an error at \a when. */
QString record(const QString& procedure, long number, const QString& message, const QDateTime& when);
/** Lines 2 to 6 of the record: the warning box's text. */
QString boxText(const QString& procedure, long number, const QString& message);
/** One trace line with its CR LF. */
QString traceLine(const QString& text, const QDateTime& when);
/** Appends \a text in CP950 to \a path, creating it; false when it could not be written. */
bool appendCp950(const QString& path, const QString& text);
} // namespace errlog
