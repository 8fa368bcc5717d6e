#pragma once

#include <optional>

// The apps' light-or-dark mode of Windows: the value AppsUseLightTheme (REG_DWORD, 0 means dark) in
// HKEY_CURRENT_USER, key Software\Microsoft\Windows\CurrentVersion\Themes\Personalize. None when the
// value is missing or not a DWORD, as on systems from before the setting. Plain Win32, no Qt.
std::optional<bool> appsUseLightTheme();
