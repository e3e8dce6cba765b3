/*
 * Formats error records, appends them to ErrPath in CP950 and shows them in a message box, writes
 * timestamped trace lines to LogPath, and sends SQL driver messages from Qt's message handler to
 * the trace log. currentError turns the exception in flight into a number and text. ErrLog,
 * ErrLogSilent and ErrLogReply each take that or a given ErrorInfo and write one record through
 * errlog::record and appendCp950. ErrLog and ErrLogReply also beep, show the same boxText and
 * clear the busy pointer. Records start with a timestamp line followed by exactly the box's text.
 */
#include "app/ErrorLog.h"

#include "app/globals.h"
#include "platform/Codepage.h"
#include "platform/Failure.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <exception>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// For example 5 gives " 5" and -5 gives "-5", so the digits line up.
QString signedNumber(long number)
{
    // The sign position is reserved: a blank before a number that is not negative.
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

void writeRecord(const QString& procedure, long number, const QString& message)
{
    errlog::appendCp950(ErrPath, errlog::record(procedure, number, message, QDateTime::currentDateTime()));
}

void showBox(const QString& procedure, long number, const QString& message)
{
    ui().messageBox(errlog::boxText(procedure, number, message), QString::fromUtf16(app::Title),
                    UiServices::Icon::Exclamation, UiServices::OkOnly);
}
} // namespace

// Prefers the standard text for the number, falling back to the stored description when the number
// has none.
QString ErrorInfo::numberText() const
{
    const QString standard = failure::standardText(number);
    return standard.isEmpty() ? description : standard;
}

// Meant for a catch block: with no exception in flight it returns a default ErrorInfo. Failure and
// bad_alloc are tried before the general std::exception, which would otherwise take bad_alloc.
ErrorInfo currentError()
{
    ErrorInfo info;
    const std::exception_ptr active = std::current_exception();
    if (!active)
        return info;
    try {
        std::rethrow_exception(active);
    } catch (const Failure& f) {
        info.number = f.number();
        info.description = f.message();
    } catch (const std::bad_alloc&) {
        info.number = failure::OutOfMemory;
        info.description = failure::standardText(failure::OutOfMemory);
    } catch (const std::exception& e) {
        info.number = failure::Internal;
        info.description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        info.number = failure::Internal;
        info.description = failure::standardText(failure::Internal);
    }
    return info;
}

// The timestamp uses a two-digit year and ends with a blank before the line break.
QString errlog::record(const QString& procedure, long number, const QString& message, const QDateTime& when)
{
    return QStringLiteral("**記錄時間 - ") + when.toString(QStringLiteral("yy/MM/dd, HH:mm:ss")) + QLatin1Char(' ')
           + CrLf + boxText(procedure, number, message);
}

QString errlog::boxText(const QString& procedure, long number, const QString& message)
{
    return QStringLiteral("處理程序: (") + procedure + QLatin1Char(')') + CrLf + QStringLiteral("執行錯誤, 代碼: ")
           + signedNumber(number) + CrLf + QStringLiteral("訊息: ") + CrLf + QStringLiteral("     ") + message + CrLf
           + CrLf;
}

QString errlog::traceLine(const QString& text, const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" => ") + text + CrLf;
}

// Returns false for an empty path, a file that cannot be opened or a short write; appending means
// records build up until LimitLogSize removes the file.
bool errlog::appendCp950(const QString& path, const QString& text)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = cp950::encode(text);
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written;
}

void ErrLog(const QString& procedure)
{
    ErrLog(procedure, currentError());
}

// Writes and shows the raw description, while ErrLogSilent and ErrLogReply pass numberText, which
// prefers the standard text for the number.
void ErrLog(const QString& procedure, const ErrorInfo& error)
{
    ui().beep();
    writeRecord(procedure, error.number, error.description);
    showBox(procedure, error.number, error.description);
    ui().setBusyPointer(false);
}

void ErrLogSilent(const QString& procedure)
{
    ErrLogSilent(procedure, currentError());
}

void ErrLogSilent(const QString& procedure, const ErrorInfo& error)
{
    writeRecord(procedure, error.number, error.numberText());
}

int ErrLogReply(const QString& procedure)
{
    return ErrLogReply(procedure, currentError());
}

// Always returns Ok, since the box offers only an OK button.
int ErrLogReply(const QString& procedure, const ErrorInfo& error)
{
    ui().beep();
    writeRecord(procedure, error.number, error.numberText());
    showBox(procedure, error.number, error.numberText());
    ui().setBusyPointer(false);
    return UiServices::Ok;
}

// An empty path means the trace log at LogPath.
void WriteLog(const QString& text, const QString& path)
{
    const QString target = path.isEmpty() ? LogPath : path;
    if (!errlog::appendCp950(target, errlog::traceLine(text, QDateTime::currentDateTime()))) {
        // A missing LOG folder means nothing is written; anything else is worth a record.
        if (QFileInfo(target).absoluteDir().exists())
            ErrLogSilent(QStringLiteral("WriteLog"),
                         ErrorInfo{failure::PathFileAccess, failure::standardText(failure::PathFileAccess)});
    }
}

namespace
{
// The handler that was installed before ours; every message not taken as driver noise goes on to
// it.
QtMessageHandler previousHandler = nullptr;

// Matches a category starting with "qt.sql", or text starting with a driver class name followed by
// a colon, parenthesis or space, such as "QPSQLResult: ...".
bool fromSqlDriver(const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrncmp(context.category, "qt.sql", 6) == 0)
        return true;
    static const QRegularExpression driver(QStringLiteral("^(QSql|QPSQL|QODBC|QSQLITE|QSQLite|QOCI|QTDS)\\w*[:( ]"));
    return driver.match(text).hasMatch();
}

void driverNoiseHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Fatal messages always go on so Qt can still abort; driver messages are dropped when
    // InitGlobal has not yet set LogPath.
    if (type != QtFatalMsg && fromSqlDriver(context, text)) {
        if (!LogPath.isEmpty())
            WriteLog(text);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}
} // namespace

void routeDriverNoiseToTraceLog()
{
    const QtMessageHandler previous = qInstallMessageHandler(driverNoiseHandler);
    // Installing twice would make previousHandler our own handler and recurse forever; the check
    // keeps the first previous one.
    if (previous != driverNoiseHandler)
        previousHandler = previous;
}

// Deletes rather than truncates: with 1000 kilobytes, a file over 1,024,000 bytes is removed.
void LimitLogSize(const QString& path, long kilobytes)
{
    const QFileInfo info(path);
    if (info.exists() && info.isFile() && info.size() > static_cast<qint64>(kilobytes) * 1024)
        QFile::remove(path);
}
