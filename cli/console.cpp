#include "console.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
// The console of the stream, or none when it leads to a file or a pipe.
HANDLE consoleOf(std::FILE *stream)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

void write(std::FILE *stream, const QString &text)
{
    // A console shows UTF-16 as it is, whatever its code page.
    if (const HANDLE console = consoleOf(stream)) {
        DWORD written = 0;
        WriteConsoleW(console, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool isTerminal(std::FILE *stream)
{
    const HANDLE console = consoleOf(stream);
    DWORD mode = 0;
    // The progress line erases with an escape sequence, which a console reads once it is asked to.
    return console && GetConsoleMode(console, &mode) &&
           SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}
#else
void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool isTerminal(std::FILE *stream)
{
    return ::isatty(fileno(stream)) != 0;
}
#endif

bool prepareStreams()
{
#ifdef Q_OS_WIN
    // Files and pipes get the same bytes as on Linux: lines end in LF, not CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    return isTerminal(stderr);
}

} // namespace

Console::Console()
    : m_errorIsTerminal(prepareStreams())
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
    write(stderr, u'\r' + text + u"\x1b[K"_s);
    m_progressShown = true;
}

void Console::endProgress()
{
    if (m_progressShown)
        write(stderr, u"\n"_s);
    m_progressShown = false;
}
