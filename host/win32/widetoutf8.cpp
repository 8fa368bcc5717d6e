#include "widetoutf8.h"

#include <windows.h>

#include <cwchar>

namespace win32 {

namespace {
// Beyond this the input is cut: the longest command line Windows passes on.
constexpr std::size_t maxUnits = 0x7fff;
} // namespace

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    const int length = static_cast<int>(wcsnlen(text, maxUnits));
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr,
                            nullptr) == 0)
        return {};
    return utf8;
}

} // namespace win32
