/*
 * Writes a batch run's text as UTF-8 through two byte sinks, which default to the process's
 * standard error and standard output. error() passes text through lines() and drops it when it is
 * empty, while out() writes text unchanged.
 */
#include "batch/BatchConsole.h"

#include <cstdio>

namespace
{
BatchConsole::Sink fileSink(std::FILE* file)
{
    // Each write is flushed at once, so a message is on the stream before the run goes on.
    return [file](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
        std::fflush(file);
    };
}
} // namespace

BatchConsole::BatchConsole() : m_error(fileSink(stderr)), m_out(fileSink(stdout)) {}

BatchConsole::BatchConsole(Sink error, Sink out) : m_error(std::move(error)), m_out(std::move(out)) {}

void BatchConsole::error(const QString& text)
{
    const QString normalised = lines(text);
    if (!normalised.isEmpty() && m_error)
        m_error(normalised.toUtf8());
}

void BatchConsole::out(const QString& text)
{
    if (m_out)
        m_out(text.toUtf8());
}

QString BatchConsole::lines(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    // CR LF must be replaced before lone CR, or "\r\n" would become "\n\n"; for example "a\r\nb\r"
    // becomes "a\nb\r", then "a\nb\n", and needs no added end.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!result.endsWith(QLatin1Char('\n')))
        result += QLatin1Char('\n');
    return result;
}
