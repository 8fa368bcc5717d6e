#include "titlebartheme.h"

namespace win32 {

namespace {
constexpr DWORD immersiveDarkModeAttribute = 20;
constexpr DWORD cloakAttribute = 13;
using SetWindowAttribute = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);
} // namespace

std::optional<BOOL> ImmersiveDarkModeSetting()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value == 0 ? TRUE : FALSE;
}

bool SetDwmWindowAttribute(HWND window, DWORD attribute, BOOL value)
{
    // Looked up at run time: a program that imports the DWM library does not start where it is missing.
    HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (!dwm)
        return false;
    const auto set = reinterpret_cast<SetWindowAttribute>(
        reinterpret_cast<void (*)()>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
    const bool applied = set && SUCCEEDED(set(window, attribute, &value, sizeof value));
    FreeLibrary(dwm);
    return applied;
}

bool ApplyTitleBarTheme(HWND window)
{
    const std::optional<BOOL> dark = ImmersiveDarkModeSetting();
    return dark && SetDwmWindowAttribute(window, immersiveDarkModeAttribute, *dark);
}

bool SetWindowCloaked(HWND window, bool cloaked)
{
    return SetDwmWindowAttribute(window, cloakAttribute, cloaked ? TRUE : FALSE);
}

} // namespace win32
