#include "appdatafolder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <array>
#include <vector>

namespace win32 {

namespace {

// Longest folder path we create: MAX_PATH (260) characters, as the folder has always been limited to.
constexpr std::size_t maxCreatedLength = 260;
// A longer folder name is rejected by NTFS.
constexpr std::size_t maxNameLength = 255;

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Unicode White_Space, the set a name's trailing blanks are trimmed by.
bool isWhitespace(wchar_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::wstring runningProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A full buffer means the path was cut: grow and ask again.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<std::wstring> roamingFolder()
{
    PWSTR raw = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &raw);
    std::optional<std::wstring> folder;
    if (SUCCEEDED(result) && raw != nullptr)
        folder = raw;
    // Freed on failure as well: the call may hand back a buffer either way.
    CoTaskMemFree(raw);
    return folder;
}

// The program's own version block, read once to look up both names.
class VersionStrings
{
public:
    explicit VersionStrings(const std::wstring &programPath)
    {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(programPath.c_str(), &ignored);
        if (size == 0)
            return;
        m_block.resize(size);
        if (!GetFileVersionInfoW(programPath.c_str(), 0, size, m_block.data()))
            m_block.clear();
    }

    // The first English table that holds `name` answers: Windows-1252 (04e4), then Unicode (04b0).
    std::wstring value(std::wstring_view name) const
    {
        if (m_block.empty())
            return {};
        for (const wchar_t *table : {L"040904e4", L"040904b0"}) {
            std::wstring query = L"\\StringFileInfo\\";
            query += table;
            query += L'\\';
            query += name;
            void *value = nullptr;
            UINT length = 0;
            if (VerQueryValueW(m_block.data(), query.c_str(), &value, &length) && value != nullptr) {
                // Whether `length` counts the terminating null differs between producers of the block.
                const auto *text = static_cast<const wchar_t *>(value);
                std::size_t end = 0;
                while (end < length && text[end] != L'\0')
                    ++end;
                return std::wstring(text, end);
            }
        }
        return {};
    }

private:
    std::vector<unsigned char> m_block;
};

bool isFolder(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

std::wstring cleanFolderName(std::wstring_view name)
{
    constexpr std::wstring_view forbidden = L"<>:\"/\\|?*";
    std::wstring cleaned(name);
    for (wchar_t &c : cleaned) {
        if (forbidden.find(c) != std::wstring_view::npos)
            c = L'_';
    }
    while (!cleaned.empty() && isWhitespace(cleaned.back()))
        cleaned.pop_back();
    while (!cleaned.empty() && cleaned.back() == L'.')
        cleaned.pop_back();
    if (cleaned.size() > maxNameLength) {
        cleaned.resize(maxNameLength);
        // Never keep half of a surrogate pair: the name would not be valid UTF-16.
        if (IS_HIGH_SURROGATE(cleaned.back()))
            cleaned.pop_back();
    }
    return cleaned;
}

std::wstring appDataFolderUnder(std::wstring_view base, std::wstring_view company, std::wstring_view product,
                                std::wstring_view programPath)
{
    std::wstring folder(base);
    const auto addLevel = [&folder](std::wstring_view level) {
        if (!folder.empty() && !isSeparator(folder.back()))
            folder += L'\\';
        folder += level;
    };

    const std::wstring cleanCompany = cleanFolderName(company);
    if (!cleanCompany.empty())
        addLevel(cleanCompany);

    std::wstring cleanProduct = cleanFolderName(product);
    if (cleanProduct.empty()) {
        std::wstring_view fileName = programPath;
        const std::size_t slash = fileName.find_last_of(L"\\/");
        if (slash != std::wstring_view::npos)
            fileName.remove_prefix(slash + 1);
        const std::size_t dot = fileName.rfind(L'.');
        if (dot != std::wstring_view::npos)
            fileName = fileName.substr(0, dot);
        cleanProduct = fileName;
    }
    addLevel(cleanProduct);
    return folder;
}

bool createFolderIfShort(const std::wstring &folder)
{
    std::wstring path = folder;
    while (path.size() > 1 && isSeparator(path.back()))
        path.pop_back();
    if (path.size() > maxCreatedLength)
        return isFolder(path);

    // Created through the \\?\ form so that paths between 248 and 260 characters, which the plain
    // form refuses for folders, are created too, and names are taken as they are.
    std::size_t rootLength = 0;
    if (path.size() >= 3 && path[1] == L':' && isSeparator(path[2])) {
        for (wchar_t &c : path) {
            if (c == L'/')
                c = L'\\';
        }
        path.insert(0, L"\\\\?\\");
        rootLength = 7; // up to and including the root's backslash
    }

    // Parents first; a level that exists, or that is a share or a drive, fails harmlessly.
    for (std::size_t i = path.find(L'\\', rootLength); i != std::wstring::npos; i = path.find(L'\\', i + 1)) {
        if (i > rootLength)
            CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    }
    CreateDirectoryW(path.c_str(), nullptr);
    return isFolder(path);
}

std::optional<std::wstring> appDataFolder()
{
    std::optional<std::wstring> base = roamingFolder();
    if (!base)
        return std::nullopt;
    const std::wstring program = runningProgramPath();
    const VersionStrings version(program);
    std::wstring folder =
        appDataFolderUnder(*base, version.value(L"CompanyName"), version.value(L"ProductName"), program);
    createFolderIfShort(folder);
    return folder;
}

} // namespace win32
