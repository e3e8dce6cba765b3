#pragma once

#include <QString>
#include <functional>

/**
 * Where a batch run speaks: messages to standard error, the help text to standard output, both
 * in UTF-8 with plain line ends. Tests hand in their own sinks to read what was said.
 */
class BatchConsole
{
public:
    using Sink = std::function<void(const QByteArray& utf8)>;

    /** Standard error and standard output. */
    BatchConsole();
    BatchConsole(Sink error, Sink out);

    /** One message to the error stream, CR LF turned into line ends, ending with one. */
    void error(const QString& text);
    /** Text to the output stream as it stands. */
    void out(const QString& text);

    /** \a text with CR LF and CR as "\n" and one "\n" at the end; "" stays "". */
    static QString lines(const QString& text);

private:
    Sink m_error;
    Sink m_out;
};
