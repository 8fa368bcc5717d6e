#include "debugconsole.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <iostream>

namespace win32 {

namespace {

// A program of the Windows subsystem starts with no standard handles unless its starter redirected them.
bool LeadsNowhere(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

} // namespace

bool AttachParentConsole()
{
    const bool outputNowhere = LeadsNowhere(STD_OUTPUT_HANDLE);
    const bool errorNowhere = LeadsNowhere(STD_ERROR_HANDLE);
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    FILE *reopened = nullptr;
    if (outputNowhere && freopen_s(&reopened, "CONOUT$", "w", stdout) == 0)
        setvbuf(stdout, nullptr, _IONBF, 0);
    if (errorNowhere && freopen_s(&reopened, "CONOUT$", "w", stderr) == 0)
        setvbuf(stderr, nullptr, _IONBF, 0);
    std::ios::sync_with_stdio();
    return true;
}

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
