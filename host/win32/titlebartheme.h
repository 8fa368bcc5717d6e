#pragma once

// Plain Win32, no Qt.

#include <windows.h>

#include <optional>

namespace win32 {

// The user's app mode as the value of the window attribute DWMWA_USE_IMMERSIVE_DARK_MODE (20): TRUE when
// "AppsUseLightTheme" is the REG_DWORD 0, FALSE for any other REG_DWORD, nothing when the value is
// missing or of another type.
std::optional<BOOL> ImmersiveDarkModeSetting();

// Gives the window's title bar the user's app mode, or leaves the system's default when the setting
// cannot be read. True when the attribute was set. Run it after creation and on every
// WM_DWMCOLORIZATIONCOLORCHANGED.
bool ApplyTitleBarTheme(HWND window);

// Sets a BOOL attribute of the window through the DWM, looked up at run time. True when it was set.
bool SetDwmWindowAttribute(HWND window, DWORD attribute, BOOL value);

// DWMWA_CLOAK (13): a cloaked window is shown, laid out and rendered into, but Windows draws none of it.
// True when the DWM took the attribute.
bool SetWindowCloaked(HWND window, bool cloaked);

} // namespace win32
