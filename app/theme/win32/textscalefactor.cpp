#include "textscalefactor.h"

namespace {

const wchar_t *const accessibilityKey = L"Software\\Microsoft\\Accessibility";

} // namespace

std::optional<double> textScaleFactor()
{
    DWORD percent = 0;
    DWORD size = sizeof percent;
    // RRF_RT_REG_DWORD: a value of any other type fails instead of being read as bytes.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, accessibilityKey, L"TextScaleFactor", RRF_RT_REG_DWORD,
                                        nullptr, &percent, &size);
    if (status != ERROR_SUCCESS || percent < 100 || percent > 225)
        return std::nullopt;
    return percent / 100.0;
}

TextScaleWatch::TextScaleWatch()
{
    // The key exists on every system that offers the setting; made here so that a first change on a
    // system without it is still seen.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, accessibilityKey, 0, nullptr, 0, KEY_NOTIFY | KEY_QUERY_VALUE, nullptr,
                        &m_key, nullptr) != ERROR_SUCCESS) {
        m_key = nullptr;
        return;
    }
    m_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_event && !rearm()) {
        CloseHandle(m_event);
        m_event = nullptr;
    }
}

TextScaleWatch::~TextScaleWatch()
{
    // Closing the key ends the pending notification (it signals the event once more, to nobody).
    if (m_key)
        RegCloseKey(m_key);
    if (m_event)
        CloseHandle(m_event);
}

bool TextScaleWatch::rearm()
{
    if (!m_key || !m_event)
        return false;
    ResetEvent(m_event);
    // Asynchronous: returns at once and signals the event on the next change of a value of the key.
    return RegNotifyChangeKeyValue(m_key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, m_event, TRUE) == ERROR_SUCCESS;
}
