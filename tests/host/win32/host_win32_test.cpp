// Runs under Wine (or Windows) as a console program: `<program> <scenario> [arguments...]`. The program
// carries the real resources of Pelmora.exe. Prints "<scenario>: N passed, N failed" and exits non-zero
// on any failure.

#include "host/win32/commandline.h"
#include "host/win32/titlebartheme.h"
#include "host/win32/widetoutf8.h"
#include "host/win32/windowtitle.h"
#include "preferences/win32/appdatafolder.h"
#include "../../support/win32check.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using win32check::check;

std::string printable(const std::string &text)
{
    std::string out;
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

void checkEqual(const std::string &actual, const std::string &expected, const char *what, int line)
{
    check(actual == expected, what, line);
    if (actual != expected)
        std::printf("    actual:   \"%s\" (%zu)\n    expected: \"%s\" (%zu)\n", printable(actual).c_str(),
                    actual.size(), printable(expected).c_str(), expected.size());
}

void checkList(const std::vector<std::string> &actual, const std::vector<std::string> &expected,
               const char *what, int line)
{
    check(actual == expected, what, line);
    if (actual != expected) {
        std::printf("    actual:  ");
        for (const std::string &item : actual)
            std::printf(" \"%s\"", printable(item).c_str());
        std::printf("\n    expected:");
        for (const std::string &item : expected)
            std::printf(" \"%s\"", printable(item).c_str());
        std::printf("\n");
    }
}

#define CHECK_EQUAL(actual, expected) checkEqual((actual), (expected), #actual, __LINE__)
#define CHECK_LIST(actual, ...) checkList((actual), std::vector<std::string> __VA_ARGS__, #actual, __LINE__)

std::string utf8(const std::wstring &text)
{
    return win32::WideToUtf8(text.c_str());
}

void wideToUtf8()
{
    CHECK_EQUAL(win32::WideToUtf8(nullptr), "");
    CHECK_EQUAL(win32::WideToUtf8(L""), "");
    CHECK_EQUAL(utf8(L"Pelmora"), "Pelmora");
    CHECK_EQUAL(utf8(L"\u00e9\u65e5\U0001F600"), "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80");
    // Lone surrogates are no UTF-16: the whole text gives nothing.
    CHECK_EQUAL(utf8(L"ab\xd800"), "");
    CHECK_EQUAL(utf8(L"\xdc00z"), "");
    // The input ends at 32767 units.
    CHECK_EQUAL(utf8(std::wstring(32767, L'a')), std::string(32767, 'a'));
    CHECK_EQUAL(utf8(std::wstring(40000, L'a')), std::string(32767, 'a'));
    CHECK_EQUAL(utf8(std::wstring(32766, L'a') + L"\u00e9tail"), std::string(32766, 'a') + "\xc3\xa9");
    // A cut through a surrogate pair leaves a lone surrogate.
    CHECK_EQUAL(utf8(std::wstring(32766, L'a') + L"\U0001F600"), "");
}

void commandLines()
{
    using win32::CommandLineArgumentsUtf8;
    CHECK_LIST(CommandLineArgumentsUtf8(L"Pelmora.exe"), {});
    CHECK_LIST(CommandLineArgumentsUtf8(L"Pelmora.exe "), {});
    CHECK_LIST(CommandLineArgumentsUtf8(L"\"C:\\Program Files\\Pelmora\\Pelmora.exe\" one  two"),
               {"one", "two"});
    CHECK_LIST(CommandLineArgumentsUtf8(L"p \"a b\" \"\" c"), {"a b", "", "c"});
    // Backslashes are literal unless they precede a quote: 2n+1 give n and a quote, 2n give n and end it.
    CHECK_LIST(CommandLineArgumentsUtf8(L"p C:\\dir\\ a\\\\b"), {"C:\\dir\\", "a\\\\b"});
    CHECK_LIST(CommandLineArgumentsUtf8(L"p a\\\"b \"c\\\\\" d"), {"a\"b", "c\\", "d"});
    CHECK_LIST(CommandLineArgumentsUtf8(L"p \"unclosed tail"), {"unclosed tail"});
    CHECK_LIST(CommandLineArgumentsUtf8(L"p caf\u00e9 \u65e5\u672c \U0001F600"),
               {"caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x98\x80"});
    // Kept in its place, empty.
    CHECK_LIST(CommandLineArgumentsUtf8(L"p a \xd800 b"), {"a", "", "b"});
}

constexpr const wchar_t *personalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t *lightThemeValue = L"AppsUseLightTheme";

void setLightTheme(DWORD type, const void *data, DWORD size)
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalizeKey, lightThemeValue);
    if (data)
        RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, lightThemeValue, type, data, size);
}

HWND hiddenWindow()
{
    return CreateWindowExW(0, L"STATIC", L"Pelmora", WS_OVERLAPPEDWINDOW, 10, 10, 960, 640, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// What the fake DWM library recorded for the window: -1 for nothing, else the BOOL set.
int recordedDarkMode(HWND window)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, L"pelmora.dwm.20"))) - 1;
}

void titleBarTheme()
{
    struct Case
    {
        const char *name;
        DWORD type;
        std::vector<unsigned char> data;
        int expected; // -1: left alone
    };
    const Case cases[] = {
        {"dark (0)", REG_DWORD, {0, 0, 0, 0}, TRUE},
        {"light (1)", REG_DWORD, {1, 0, 0, 0}, FALSE},
        {"light (2)", REG_DWORD, {2, 0, 0, 0}, FALSE},
        {"missing", REG_NONE, {}, -1},
        {"string \"0\"", REG_SZ, {'0', 0, 0, 0}, -1},
        {"four binary zeros", REG_BINARY, {0, 0, 0, 0}, -1},
        {"qword 0", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}, -1},
    };
    for (const Case &item : cases) {
        setLightTheme(item.type, item.data.empty() ? nullptr : item.data.data(), DWORD(item.data.size()));
        const std::optional<BOOL> setting = win32::ImmersiveDarkModeSetting();
        HWND window = hiddenWindow();
        CHECK(window != nullptr);
        const bool applied = win32::ApplyTitleBarTheme(window);
        const bool ok = setting.value_or(-1) == item.expected && applied == (item.expected != -1) &&
                        recordedDarkMode(window) == item.expected;
        check(ok, item.name, __LINE__);
        if (!ok)
            std::printf("    setting %d, applied %d, recorded %d, expected %d\n", int(setting.value_or(-1)),
                        int(applied), recordedDarkMode(window), item.expected);
        RemovePropW(window, L"pelmora.dwm.20");
        DestroyWindow(window);
    }
    setLightTheme(REG_NONE, nullptr, 0);
}

std::wstring windowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

void windowTitle()
{
    using win32::SetWindowTitleUtf8;
    using win32::TitleOutcome;
    HWND window = hiddenWindow();
    CHECK(window != nullptr);
    CHECK(!IsWindowVisible(window));

    CHECK(SetWindowTitleUtf8(window, "Activer le d\xc3\xa9"
                                     "bogage") == TitleOutcome::set);
    CHECK(windowText(window) == L"Activer le d\u00e9"
                                L"bogage");
    CHECK(SetWindowTitleUtf8(window, "\xe3\x83\xaf\xf0\x9f\x98\x80") == TitleOutcome::set);
    CHECK(windowText(window) == L"\u30ef\U0001F600");

    // Malformed UTF-8 changes nothing.
    for (const char *bad : {"\xc3(", "a\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "tail\xe3\x83"}) {
        check(SetWindowTitleUtf8(window, bad) == TitleOutcome::invalidTitle, printable(bad).c_str(),
              __LINE__);
        CHECK(windowText(window) == L"\u30ef\U0001F600");
    }
    // The title ends at its NUL; the empty title is a title.
    CHECK(SetWindowTitleUtf8(window, "Second\0\xff") == TitleOutcome::set);
    CHECK(windowText(window) == L"Second");
    CHECK(SetWindowTitleUtf8(window, "") == TitleOutcome::set);
    CHECK(windowText(window).empty());

    DestroyWindow(window);
    CHECK(SetWindowTitleUtf8(window, "Pelmora") == TitleOutcome::refused);
}

// Reads the program's own resources back.
void resources()
{
    HMODULE self = GetModuleHandleW(nullptr);

#pragma pack(push, 2)
    struct GroupEntry
    {
        BYTE width;
        BYTE height;
        BYTE colours;
        BYTE reserved;
        WORD planes;
        WORD bitCount;
        DWORD bytes;
        WORD id;
    };
    struct GroupHeader
    {
        WORD reserved;
        WORD type;
        WORD count;
    };
#pragma pack(pop)

    HRSRC group = FindResourceW(self, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    CHECK(group != nullptr);
    if (group) {
        const auto *header = static_cast<const GroupHeader *>(LockResource(LoadResource(self, group)));
        const auto *entries = reinterpret_cast<const GroupEntry *>(header + 1);
        CHECK(header->count == 9);
        const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
        for (int i = 0; i < header->count && i < 9; ++i) {
            const GroupEntry &entry = entries[i];
            const int width = entry.width == 0 ? 256 : entry.width;
            check(width == sizes[i] && entry.bitCount == 32, "icon entry size", __LINE__);
            HRSRC image = FindResourceW(self, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3)); // RT_ICON
            CHECK(image != nullptr);
            if (!image)
                continue;
            const auto *png = static_cast<const unsigned char *>(LockResource(LoadResource(self, image)));
            const DWORD length = SizeofResource(self, image);
            // A PNG signature, then IHDR with the width and height in big-endian order.
            const bool isPng = length > 24 && std::memcmp(png, "\x89PNG\r\n\x1a\n", 8) == 0;
            CHECK(isPng);
            if (isPng) {
                const auto bigEndian = [png](int at) {
                    return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
                };
                check(bigEndian(16) == sizes[i] && bigEndian(20) == sizes[i], "PNG size", __LINE__);
                // Colour type 6, 8 bits: 32-bit RGBA.
                check(png[24] == 8 && png[25] == 6, "PNG is 32-bit", __LINE__);
            }
        }
    }

    HRSRC manifestResource = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    CHECK(manifestResource != nullptr);
    if (manifestResource) {
        const std::string manifest(
            static_cast<const char *>(LockResource(LoadResource(self, manifestResource))),
            SizeofResource(self, manifestResource));
        for (const char *part : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2</dpiAwareness>",
                                 "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"})
            check(manifest.find(part) != std::string::npos, part, __LINE__);
        // Exactly one supported system.
        CHECK(manifest.find("supportedOS") == manifest.rfind("supportedOS"));
    }

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    std::vector<unsigned char> block(GetFileVersionInfoSizeW(path, &ignored));
    CHECK(!block.empty() && GetFileVersionInfoW(path, 0, DWORD(block.size()), block.data()));
    if (block.empty())
        return;

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    CHECK(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedSize) && fixed);
    if (fixed) {
        CHECK(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x00060007);
        CHECK(fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0x00060007);
        CHECK(fixed->dwFileOS == VOS__WINDOWS32);
        CHECK(fixed->dwFileType == VFT_APP);
    }

    DWORD *translation = nullptr;
    UINT translationSize = 0;
    CHECK(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation),
                         &translationSize) &&
          translationSize == 4 && translation[0] == MAKELONG(0x0409, 1252));

    const struct
    {
        const wchar_t *name;
        const wchar_t *value;
    } strings[] = {
        {L"CompanyName", L"com.quenby"}, {L"FileDescription", L"Pelmora"},      {L"FileVersion", L"1.0.6+7"},
        {L"InternalName", L"Pelmora"},   {L"OriginalFilename", L"Pelmora.exe"}, {L"ProductName", L"Pelmora"},
        {L"ProductVersion", L"1.0.6+7"},
    };
    for (const auto &item : strings) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + item.name;
        wchar_t *value = nullptr;
        UINT length = 0;
        const bool found =
            VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void **>(&value), &length);
        CHECK_EQUAL(found && value ? utf8(value) : std::string("<missing>"), utf8(item.value));
    }
}

// The preferences folder the program's own version block leads to, created by the lookup.
void preferencesFolder()
{
    PWSTR raw = nullptr;
    std::wstring roaming;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &raw)))
        roaming = raw;
    CoTaskMemFree(raw);
    CHECK(!roaming.empty());
    const std::wstring expected = roaming + L"\\com.quenby\\Pelmora";
    // The Wine prefix is kept between runs: remove what an earlier run made, so that creation is tested.
    RemoveDirectoryW(expected.c_str());
    RemoveDirectoryW((roaming + L"\\com.quenby").c_str());

    const std::optional<std::wstring> folder = win32::appDataFolder();
    CHECK_EQUAL(utf8(folder.value_or(L"<none>")), utf8(expected));
    const DWORD attributes = GetFileAttributesW(expected.c_str());
    CHECK(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

} // namespace

int main(int argc, char **argv)
{
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "units") {
        wideToUtf8();
        commandLines();
        titleBarTheme();
        windowTitle();
    } else if (scenario == "resources") {
        resources();
        preferencesFolder();
    } else if (scenario == "arguments") {
        // Started as `<program> arguments "a b" "" café 日本`: the process's own command line.
        CHECK_LIST(win32::CommandLineArgumentsUtf8(),
                   {"arguments", "a b", "", "caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac"});
    } else {
        std::printf("unknown scenario \"%s\"\n", scenario.c_str());
        return 2;
    }
    return win32check::finish(scenario.c_str());
}
