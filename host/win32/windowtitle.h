#pragma once

// Plain Win32, no Qt.

#include <windows.h>

namespace win32 {

enum class TitleOutcome {
    set,
    // The bytes are not valid UTF-8.
    invalidTitle,
    // The conversion to UTF-16 failed or the window refused the text.
    refused,
};

// Sets the window's text to a NUL-terminated UTF-8 title, read strictly: a malformed sequence sets
// nothing.
TitleOutcome SetWindowTitleUtf8(HWND window, const char *utf8);

} // namespace win32
