#pragma once

// Plain Win32, no Qt.

#include <string>

namespace win32 {

// UTF-16 text up to its NUL, at most 32767 units of it, as UTF-8. Null, text that is not valid UTF-16
// (a lone surrogate, also one left by the cut) and a failed conversion all give the empty string.
std::string WideToUtf8(const wchar_t *text);

} // namespace win32
