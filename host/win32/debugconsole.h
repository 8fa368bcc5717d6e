#pragma once

// Plain Win32, no Qt.

namespace win32 {

// Opens a console of its own for a program started under a debugger without one, and points the
// standard output and error streams at it. Without a new console nothing changes.
void AttachDebugConsole();

} // namespace win32
