#pragma once

#include <windows.h>

#include <optional>

// Windows' "Make text bigger": the value TextScaleFactor (REG_DWORD, a percentage from 100 to 225) in
// HKEY_CURRENT_USER, key Software\Microsoft\Accessibility. As a factor (1 to 2.25), or none when the
// value is missing, not a DWORD or outside that range, as on systems that never had the setting
// changed. Plain Win32, no Qt.
std::optional<double> textScaleFactor();

// Signals an event each time a value under that key changes, so that a change of the setting is seen
// while the program runs. The event is manual-reset: after it fires, rearm() resets it and asks for the
// next change.
class TextScaleWatch
{
public:
    TextScaleWatch();
    ~TextScaleWatch();
    TextScaleWatch(const TextScaleWatch &) = delete;
    TextScaleWatch &operator=(const TextScaleWatch &) = delete;

    // Null when the key could not be opened or watched (nothing is then signalled).
    HANDLE event() const { return m_event; }
    bool rearm();

private:
    HKEY m_key = nullptr;
    HANDLE m_event = nullptr;
};
