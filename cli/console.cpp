#include "console.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define PELMORA_ISATTY(stream) _isatty(_fileno(stream))
#else
#include <unistd.h>
#define PELMORA_ISATTY(stream) ::isatty(fileno(stream))
#endif

namespace {
void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

Console::Console()
    : m_errorIsTerminal(PELMORA_ISATTY(stderr) != 0)
{}

void Console::out(const QString &text)
{
    write(stdout, text);
}

void Console::error(const QString &text)
{
    write(stderr, text);
}

void Console::progress(const QString &text)
{
    if (!m_errorIsTerminal)
        return;
    // Back to the start of the line, the new text, then the rest of the old one erased.
    write(stderr, u'\r' + text + QStringLiteral("\x1b[K"));
    m_progressShown = true;
}

void Console::endProgress()
{
    if (m_progressShown)
        write(stderr, QStringLiteral("\n"));
    m_progressShown = false;
}
