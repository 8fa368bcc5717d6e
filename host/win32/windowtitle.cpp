#include "windowtitle.h"

#include <vector>

namespace win32 {

TitleOutcome SetWindowTitleUtf8(HWND window, const char *utf8)
{
    // Both lengths count the terminating NUL, so even the empty title measures 1.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (length == 0)
        return TitleOutcome::invalidTitle;
    std::vector<wchar_t> title(static_cast<std::size_t>(length));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, title.data(), length) == 0)
        return TitleOutcome::refused;
    if (!SetWindowTextW(window, title.data()))
        return TitleOutcome::refused;
    return TitleOutcome::set;
}

} // namespace win32
