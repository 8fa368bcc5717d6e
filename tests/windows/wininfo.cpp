// What Windows itself says of the program's window, for the tests under Wine. Plain Win32.
//   wininfo.exe show <title> <program.exe>   one line: the number of visible top-level windows with that
//                                            title, the first one's outer rectangle, and whether its big
//                                            and small icons are the program's icon group 101
//   wininfo.exe close <title>                posts WM_CLOSE to that window, as its close button does
// Exit code 0 when the window was found, 1 when not, 2 for bad usage.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Search
{
    const wchar_t *title;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM context)
{
    auto *search = reinterpret_cast<Search *>(context);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && std::wcscmp(title, search->title) == 0)
        search->found.push_back(window);
    return TRUE;
}

std::vector<unsigned char> colourBits(HICON icon, int &side)
{
    ICONINFO info = {};
    std::vector<unsigned char> bits;
    if (!icon || !GetIconInfo(icon, &info))
        return bits;
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    side = bitmap.bmWidth;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    bits.resize(size_t(bitmap.bmWidth) * size_t(bitmap.bmHeight) * 4);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, UINT(bitmap.bmHeight), bits.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bits;
}

// The window's icon of `which` kind is the program's group 101 at the same size.
bool isProgramIcon(HWND window, WPARAM which, HMODULE program)
{
    const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    int side = 0;
    const std::vector<unsigned char> shown = colourBits(icon, side);
    if (shown.empty())
        return false;
    const auto expected =
        static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(101), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    int expectedSide = 0;
    const bool same = colourBits(expected, expectedSide) == shown && expectedSide == side;
    if (expected)
        DestroyIcon(expected);
    return same;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    const std::wstring command = argv[1];
    Search search{argv[2], {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    if (search.found.empty()) {
        std::printf("windows=0\n");
        return 1;
    }
    const HWND window = search.found.front();
    if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    if (command != L"show" || argc < 4)
        return 2;
    const HMODULE program = LoadLibraryExW(argv[3], nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    RECT outer = {};
    GetWindowRect(window, &outer);
    std::printf("windows=%zu left=%ld top=%ld width=%ld height=%ld bigicon=%d smallicon=%d\n", search.found.size(),
                outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                program && isProgramIcon(window, ICON_BIG, program) ? 1 : 0,
                program && isProgramIcon(window, ICON_SMALL, program) ? 1 : 0);
    return 0;
}
