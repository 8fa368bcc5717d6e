#pragma once
// What every Windows test program shares: a check that counts and says which line failed, and the
// closing count. Qt-free: these programs are built with MinGW-w64 and run under Wine.

#include <windows.h>

#include <cstdio>

namespace win32check {

inline int passed = 0;
inline int failed = 0;

// The last error goes with the failure: the Win32 call just before a check has usually set it.
inline void check(bool ok, const char *what, int line)
{
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL line %d: %s (last error %lu)\n", line, what, GetLastError());
}

// Prints "[<scenario>: ]N passed, N failed" and gives the program's exit code.
inline int finish(const char *scenario = nullptr)
{
    if (scenario)
        std::printf("%s: ", scenario);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace win32check

#define CHECK(condition) win32check::check((condition), #condition, __LINE__)
