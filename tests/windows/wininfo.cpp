// What Windows itself says of the program's window, for the tests under Wine. Plain Win32.
//   wininfo.exe show <title>                 one line: the number of visible top-level windows with that
//                                            title, the first one's visible outer frame and its client
//                                            rectangle
//   wininfo.exe icon <program.exe> <side>    the program's icon group 101 at that size, as ARGB values
//                                            in the order of X11's _NET_WM_ICON
//   wininfo.exe close <title>                posts WM_CLOSE to that window, as its close button does
//   wininfo.exe closeprogram <name.exe>      the same for the first visible top-level window of that
//                                            program, whatever its title (the title follows the language)
// Exit code 0 when the window was found, 1 when not, 2 for bad usage.

#include <windows.h>

#include <dwmapi.h>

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

// The file name of the program that runs the window's process: "Pelmora.exe".
std::wstring programOf(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return {};
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool named = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    if (!named)
        return {};
    const std::wstring full(path, size);
    return full.substr(full.find_last_of(L"\\/") + 1);
}

BOOL CALLBACK collectOfProgram(HWND window, LPARAM context)
{
    auto *search = reinterpret_cast<Search *>(context);
    if (IsWindowVisible(window) && !GetWindow(window, GW_OWNER) &&
        _wcsicmp(programOf(window).c_str(), search->title) == 0)
        search->found.push_back(window);
    return TRUE;
}

// The icon's pixels as 32-bit ARGB values, top row first: the layout of X11's _NET_WM_ICON, where Wine puts
// a window's big and small icons.
std::vector<unsigned long> argbPixels(HICON icon)
{
    ICONINFO info = {};
    std::vector<unsigned long> pixels;
    if (!icon || !GetIconInfo(icon, &info))
        return pixels;
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> bits(size_t(bitmap.bmWidth) * size_t(bitmap.bmHeight));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, UINT(bitmap.bmHeight), bits.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    pixels.assign(bits.begin(), bits.end());
    return pixels;
}

// The outer frame as the user sees it. Since Windows 10 the window rectangle also holds invisible resize
// borders at the left, right and bottom; the desktop window manager tells the visible frame. Where it
// cannot (Wine), the frame is the window rectangle less those borders, as Windows 10 lays them out.
RECT visibleFrame(HWND window)
{
    RECT frame = {};
    if (SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)))
        return frame;
    GetWindowRect(window, &frame);
    const UINT dpi = GetDpiForWindow(window);
    const int border =
        GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
    frame.left += border;
    frame.right -= border;
    frame.bottom -= border;
    return frame;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"icon") {
        if (argc < 4)
            return 2;
        const HMODULE program =
            LoadLibraryExW(argv[2], nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
        const int side = _wtoi(argv[3]);
        const auto icon =
            program
                ? static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(101), IMAGE_ICON, side, side, 0))
                : nullptr;
        const std::vector<unsigned long> pixels = argbPixels(icon);
        if (pixels.empty())
            return 1;
        for (const unsigned long pixel : pixels)
            std::printf("%lu ", pixel);
        std::printf("\n");
        return 0;
    }
    Search search{argv[2], {}};
    EnumWindows(command == L"closeprogram" ? collectOfProgram : collect, reinterpret_cast<LPARAM>(&search));
    if (search.found.empty()) {
        std::printf("windows=0\n");
        return 1;
    }
    const HWND window = search.found.front();
    if (command == L"close" || command == L"closeprogram") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    if (command != L"show")
        return 2;
    const RECT outer = visibleFrame(window);
    RECT client = {};
    GetClientRect(window, &client);
    POINT clientOrigin = {};
    ClientToScreen(window, &clientOrigin);
    std::printf(
        "windows=%zu left=%ld top=%ld width=%ld height=%ld clientleft=%ld clienttop=%ld clientwidth=%ld "
        "clientheight=%ld\n",
        search.found.size(), outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
        clientOrigin.x, clientOrigin.y, client.right, client.bottom);
    return 0;
}
