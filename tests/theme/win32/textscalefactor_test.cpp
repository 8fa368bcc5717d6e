// Runs under Wine: writes Windows' text size into the prefix's registry in each form a system may hold
// it, reads it back through textScaleFactor(), and sees a change through TextScaleWatch.
#include "registryvalue.h"
#include "theme/win32/textscalefactor.h"
#include "../../support/win32check.h"

#include <optional>

namespace {

const RegistryValue value{L"Software\\Microsoft\\Accessibility", L"TextScaleFactor"};

bool signalled(HANDLE event, DWORD ms)
{
    return event && WaitForSingleObject(event, ms) == WAIT_OBJECT_0;
}

} // namespace

int main()
{
    CHECK(value.set(DWORD(100)) && textScaleFactor() == 1.0);
    CHECK(value.set(DWORD(150)) && textScaleFactor() == 1.5);
    CHECK(value.set(DWORD(225)) && textScaleFactor() == 2.25);
    // Outside what the settings offer: not a size to trust.
    CHECK(value.set(DWORD(99)) && !textScaleFactor());
    CHECK(value.set(DWORD(226)) && !textScaleFactor());
    CHECK(value.set(L"150") && !textScaleFactor());
    CHECK(value.remove() && !textScaleFactor());

    {
        TextScaleWatch watch;
        CHECK(watch.event() != nullptr);
        CHECK(!signalled(watch.event(), 0));
        CHECK(value.set(DWORD(175)));
        CHECK(signalled(watch.event(), 5000));
        CHECK(textScaleFactor() == 1.75);
        // Rearmed, it waits for the next change and sees it.
        CHECK(watch.rearm());
        CHECK(!signalled(watch.event(), 0));
        CHECK(value.set(DWORD(125)));
        CHECK(signalled(watch.event(), 5000));
    }
    CHECK(value.remove());
    return win32check::finish("textScaleFactor");
}
