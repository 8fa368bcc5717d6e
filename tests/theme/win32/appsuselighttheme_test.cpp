// Runs under Wine: writes the apps' mode into the prefix's registry in each form a system may hold it
// and reads it back through appsUseLightTheme(). Exit code 0 when every case holds.
#include "registryvalue.h"
#include "theme/win32/appsuselighttheme.h"

#include <windows.h>

#include <cstdio>
#include <optional>

namespace {

const RegistryValue value{L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme"};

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
    expect("0 is dark", value.set(DWORD(0)), false);
    expect("1 is light", value.set(DWORD(1)), true);
    expect("any other number is light", value.set(DWORD(2)), true);
    expect("a string is not read", value.set(L"0"), std::nullopt);
    expect("a missing value says nothing", value.remove(), std::nullopt);
    if (failures == 0)
        std::printf("PASS appsUseLightTheme: 5 cases\n");
    return failures == 0 ? 0 : 1;
}
