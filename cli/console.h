#pragma once

#include <QString>

// The program's standard output and error, written as UTF-8 and flushed at once so that a script reading
// a pipe sees each line when it is printed. Progress goes to standard error, and only when that is a
// terminal: a script's log gets the results and nothing else.
class Console
{
public:
    Console();

    void out(const QString &text);
    void error(const QString &text);
    bool errorIsTerminal() const { return m_errorIsTerminal; }
    // Replaces the progress line on the terminal; nothing elsewhere.
    void progress(const QString &text);
    // Leaves the progress line standing and moves below it.
    void endProgress();

private:
    bool m_errorIsTerminal = false;
    bool m_progressShown = false;
};
