#pragma once

// Plain Win32, no Qt.

#include <string>
#include <vector>

namespace win32 {

// The process's arguments after the program's own name, as UTF-8, split by the shell's rules for a
// command line (CommandLineToArgvW). An argument that is not valid UTF-16 becomes an empty string in its
// place; a command line that cannot be split gives no arguments.
std::vector<std::string> CommandLineArgumentsUtf8();

// The same for a given command line.
std::vector<std::string> CommandLineArgumentsUtf8(const wchar_t *commandLine);

} // namespace win32
