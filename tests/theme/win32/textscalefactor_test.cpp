// Runs under Wine: writes Windows' text size into the prefix's registry in each form a system may hold
// it, reads it back through textScaleFactor(), and sees a change through TextScaleWatch.
#include "theme/win32/textscalefactor.h"
#include "../../support/win32check.h"

#include <cwchar>
#include <optional>

namespace {

const wchar_t *const key = L"Software\\Microsoft\\Accessibility";
const wchar_t *const name = L"TextScaleFactor";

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

bool signalled(HANDLE event, DWORD ms)
{
    return event && WaitForSingleObject(event, ms) == WAIT_OBJECT_0;
}

} // namespace

int main()
{
    CHECK(setDword(100) && textScaleFactor() == 1.0);
    CHECK(setDword(150) && textScaleFactor() == 1.5);
    CHECK(setDword(225) && textScaleFactor() == 2.25);
    // Outside what the settings offer: not a size to trust.
    CHECK(setDword(99) && !textScaleFactor());
    CHECK(setDword(226) && !textScaleFactor());
    CHECK(setString(L"150") && !textScaleFactor());
    CHECK(remove() && !textScaleFactor());

    {
        TextScaleWatch watch;
        CHECK(watch.event() != nullptr);
        CHECK(!signalled(watch.event(), 0));
        CHECK(setDword(175));
        CHECK(signalled(watch.event(), 5000));
        CHECK(textScaleFactor() == 1.75);
        // Rearmed, it waits for the next change and sees it.
        CHECK(watch.rearm());
        CHECK(!signalled(watch.event(), 0));
        CHECK(setDword(125));
        CHECK(signalled(watch.event(), 5000));
    }
    CHECK(remove());
    return win32check::finish("textScaleFactor");
}
