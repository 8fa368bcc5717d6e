#pragma once
// One value in HKEY_CURRENT_USER as the theme's Windows test programs write it: a DWORD, a string (a
// type the readers must not take), or none. Each gives true when the registry did as asked.

#include <windows.h>

#include <cwchar>

struct RegistryValue
{
    const wchar_t *key;
    const wchar_t *name;

    bool set(DWORD value) const
    {
        return RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
    }

    bool set(const wchar_t *value) const
    {
        const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
        return RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value, bytes) == ERROR_SUCCESS;
    }

    bool remove() const
    {
        const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
};
