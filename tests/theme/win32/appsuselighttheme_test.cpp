// Runs under Wine: writes the apps' mode into the prefix's registry in each form a system may hold it
// and reads it back through appsUseLightTheme(). Exit code 0 when every case holds.
#include "theme/win32/appsuselighttheme.h"

#include <windows.h>

#include <cstdio>
#include <optional>

namespace {

const wchar_t *const key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t *const name = L"AppsUseLightTheme";

bool setDword(DWORD value)
{
    return RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}

bool setString(const wchar_t *value)
{
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value, bytes) == ERROR_SUCCESS;
}

bool remove()
{
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

int failures = 0;

void expect(const char *label, bool prepared, std::optional<bool> wanted)
{
    const std::optional<bool> got = appsUseLightTheme();
    if (prepared && got == wanted)
        return;
    ++failures;
    std::printf("FAIL %s: prepared %d, got %s\n", label, prepared ? 1 : 0,
                !got ? "none" : (*got ? "light" : "dark"));
}

} // namespace

int main()
{
    expect("0 is dark", setDword(0), false);
    expect("1 is light", setDword(1), true);
    expect("any other number is light", setDword(2), true);
    expect("a string is not read", setString(L"0"), std::nullopt);
    expect("a missing value says nothing", remove(), std::nullopt);
    if (failures == 0)
        std::printf("PASS appsUseLightTheme: 5 cases\n");
    return failures == 0 ? 0 : 1;
}
