// Runs under Wine (or Windows) as a console program: `<program> <scenario>`. Each scenario program is
// linked with its own version resource (the .rc file of the same name); "standard" also checks the
// rules one by one. Prints "N passed, N failed" and exits non-zero on any failure.

#include "preferences/win32/appdatafolder.h"
#include "../../support/win32check.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using win32check::check;

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

void checkEqual(const std::wstring &actual, const std::wstring &expected, const char *what, int line)
{
    check(actual == expected, what, line);
    if (actual != expected)
        std::printf("    actual:   \"%s\" (%zu)\n    expected: \"%s\" (%zu)\n", utf8(actual).c_str(),
                    actual.size(), utf8(expected).c_str(), expected.size());
}

#define CHECK_EQUAL(actual, expected) checkEqual((actual), (expected), #actual, __LINE__)

bool isFolder(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring roamingFolder()
{
    PWSTR raw = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &raw)))
        folder = raw;
    CoTaskMemFree(raw);
    return folder;
}

void cleaningRules()
{
    using win32::cleanFolderName;

    for (const wchar_t c : std::wstring(L"<>:\"/\\|?*"))
        CHECK_EQUAL(cleanFolderName(std::wstring(L"a") + c + L"b"), std::wstring(L"a_b"));
    CHECK_EQUAL(cleanFolderName(L"<>:\"/\\|?*"), std::wstring(L"_________"));
    // A trailing forbidden character becomes "_", which is then kept.
    CHECK_EQUAL(cleanFolderName(L"Pelmora?"), std::wstring(L"Pelmora_"));

    CHECK_EQUAL(cleanFolderName(L"Pelmora \t\r\n\u00a0\u2003\u3000"), std::wstring(L"Pelmora"));
    CHECK_EQUAL(cleanFolderName(L"  Pel mora"), std::wstring(L"  Pel mora"));
    CHECK_EQUAL(cleanFolderName(L"Pelmora..."), std::wstring(L"Pelmora"));
    CHECK_EQUAL(cleanFolderName(L"Pel.mora"), std::wstring(L"Pel.mora"));
    CHECK_EQUAL(cleanFolderName(L"Pelmora... \t"), std::wstring(L"Pelmora"));
    // Blanks are trimmed before the dots go, once each: blanks left in front of the dots stay.
    CHECK_EQUAL(cleanFolderName(L"Pelmora .."), std::wstring(L"Pelmora "));
    CHECK_EQUAL(cleanFolderName(L"com.quenby"), std::wstring(L"com.quenby"));
    CHECK_EQUAL(cleanFolderName(L"Пелмора 日本"), std::wstring(L"Пелмора 日本"));

    for (const wchar_t *empty : {L"", L" ", L"...", L". \t", L"\u3000"})
        CHECK_EQUAL(cleanFolderName(empty), std::wstring());

    CHECK_EQUAL(cleanFolderName(std::wstring(300, L'a')), std::wstring(255, L'a'));
    CHECK_EQUAL(cleanFolderName(std::wstring(255, L'a')), std::wstring(255, L'a'));
    CHECK_EQUAL(cleanFolderName(std::wstring(256, L'?')), std::wstring(255, L'_'));
    // Dots and blanks go before the cut, so they do not count towards the 255.
    CHECK_EQUAL(cleanFolderName(std::wstring(255, L'a') + L"... "), std::wstring(255, L'a'));
    // The cut never leaves half of a character outside the Basic Multilingual Plane.
    CHECK_EQUAL(cleanFolderName(std::wstring(254, L'a') + L"\U0001F600" + L"b"), std::wstring(254, L'a'));
    CHECK_EQUAL(cleanFolderName(std::wstring(253, L'a') + L"\U0001F600" + L"b"),
                std::wstring(253, L'a') + L"\U0001F600");
}

void missingNames()
{
    using win32::appDataFolderUnder;
    const std::wstring program = L"C:\\Program Files\\Pelmora\\Pelmora.exe";

    CHECK_EQUAL(appDataFolderUnder(L"C:\\R", L"com.quenby", L"Pelmora", program),
                std::wstring(L"C:\\R\\com.quenby\\Pelmora"));
    CHECK_EQUAL(appDataFolderUnder(L"C:\\R", L"", L"Pelmora", program), std::wstring(L"C:\\R\\Pelmora"));
    CHECK_EQUAL(appDataFolderUnder(L"C:\\R", L". \t", L"Pelmora", program), std::wstring(L"C:\\R\\Pelmora"));
    CHECK_EQUAL(appDataFolderUnder(L"C:\\R", L"com.quenby", L"", L"C:\\bin\\my.tool.exe"),
                std::wstring(L"C:\\R\\com.quenby\\my.tool"));
    CHECK_EQUAL(appDataFolderUnder(L"C:\\R", L"com.quenby", L"...", L"C:\\bin\\tool"),
                std::wstring(L"C:\\R\\com.quenby\\tool"));
    CHECK_EQUAL(appDataFolderUnder(L"C:\\R", L"", L"", program), std::wstring(L"C:\\R\\Pelmora"));
    CHECK_EQUAL(appDataFolderUnder(L"C:\\", L"a:b", L"c|d", program), std::wstring(L"C:\\a_b\\c_d"));
}

// Under a fresh folder, paths of 259 to 262 characters: only those shorter than 261 are created.
void lengthLimit()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring base = std::wstring(temp) + L"pelmora-length-" + std::to_wstring(GetCurrentProcessId());
    if (base.back() == L'\\')
        base.pop_back();
    const std::wstring tail = L"\\com.quenby\\Pelmora";

    for (const std::size_t length : {259u, 260u, 261u, 262u}) {
        const std::size_t padding = length - base.size() - 1 - tail.size();
        const std::wstring parent = base + L"\\" + std::wstring(padding, L'p');
        const std::wstring folder = parent + tail;
        CHECK(folder.size() == length);

        const bool created = win32::createFolderIfShort(folder);
        const bool expected = length < 261;
        std::printf("    %zu characters: %s\n", length, created ? "created" : "not created");
        CHECK(created == expected);
        CHECK(isFolder(folder) == expected);
        CHECK(isFolder(parent) == expected);
        // A second call finds the folder there.
        CHECK(win32::createFolderIfShort(folder) == expected);

        RemoveDirectoryW(folder.c_str());
        RemoveDirectoryW((parent + L"\\com.quenby").c_str());
        RemoveDirectoryW(parent.c_str());
    }
    RemoveDirectoryW(base.c_str());
}

// The folder this program's own version resource leads to, created by the lookup.
void ownFolder(const std::wstring &expectedTail)
{
    const std::wstring roaming = roamingFolder();
    CHECK(!roaming.empty());
    const std::wstring expected = roaming + expectedTail;

    // The Wine prefix is kept between runs: remove what an earlier run made, so creation is tested.
    RemoveDirectoryW(expected.c_str());
    const std::size_t firstLevel = expectedTail.find(L'\\', 1);
    if (firstLevel != std::wstring::npos)
        RemoveDirectoryW((roaming + expectedTail.substr(0, firstLevel)).c_str());
    CHECK(!isFolder(expected));

    const std::optional<std::wstring> folder = win32::appDataFolder();
    CHECK(folder.has_value());
    CHECK_EQUAL(folder.value_or(L""), expected);
    CHECK(isFolder(expected));
}

} // namespace

int main(int argc, char **argv)
{
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "standard") {
        cleaningRules();
        missingNames();
        lengthLimit();
        ownFolder(L"\\com.quenby\\Pelmora");
    } else if (scenario == "cleaned") {
        ownFolder(L"\\Quenby Ltd\\Pel_m_o_r_a_b_c_d_e_f ☃");
    } else if (scenario == "noproduct") {
        // The program is built as prefs.noproduct.exe.
        ownFolder(L"\\com.quenby\\prefs.noproduct");
    } else if (scenario == "nocompany") {
        ownFolder(L"\\Pelmora");
    } else {
        std::printf("unknown scenario \"%s\"\n", scenario.c_str());
        return 2;
    }
    return win32check::finish(scenario.c_str());
}
