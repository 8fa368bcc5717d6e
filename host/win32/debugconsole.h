#pragma once

// Plain Win32, no Qt.

namespace win32 {

// Opens a console of its own for a program started under a debugger without one, and points the
// standard output and error streams at it. Without a new console nothing changes.
void AttachDebugConsole();

// Attaches a program of the Windows subsystem to the console of the process that started it (a command
// prompt), and points the standard output and error streams that lead nowhere at it; streams the
// starter redirected (to a file or a pipe) stay as they are. False when the parent has no console.
bool AttachParentConsole();

} // namespace win32
