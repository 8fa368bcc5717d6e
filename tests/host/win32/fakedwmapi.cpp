// Stands in for the system's DWM library in the test program's folder, so that the test sees the value
// the title-bar theme sets: it is kept as a window property, plus one so that FALSE can be told from none.
#include <windows.h>

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    if (attribute != 20 || size != sizeof(BOOL) || !value)
        return E_INVALIDARG;
    const BOOL flag = *static_cast<const BOOL *>(value);
    return SetPropW(window, L"pelmora.dwm.20", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(flag) + 1))
               ? S_OK
               : E_FAIL;
}
