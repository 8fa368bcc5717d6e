#include "debugconsole.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <iostream>

namespace win32 {

void AttachDebugConsole()
{
    if (!AllocConsole())
        return;
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    // The C++ streams follow the reopened C streams. Qt writes its messages through stderr itself, so
    // there is nothing else to point at the new console.
    std::ios::sync_with_stdio();
}

} // namespace win32
