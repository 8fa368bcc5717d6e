// Runs under Wine (or Windows) as a console program. Without arguments it is the test: it starts a
// copy of itself as the "owner", which starts a third copy that sleeps for ever and puts it in the
// kill-on-close job, then the test kills the owner outright (TerminateProcess, as the task manager
// does) and expects the sleeper to be gone within a second. Prints "N passed, N failed"; exits non-zero
// on any failure.

#include "adb/win32/killonclosejob.h"
#include "../../support/win32check.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using win32check::check;

std::wstring selfPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

PROCESS_INFORMATION startSelf(const std::wstring &arguments)
{
    std::wstring commandLine = L"\"" + selfPath() + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        info = {};
    return info;
}

// The owner: puts a sleeper in the job, writes its process id to `pidFile`, then waits to be killed.
int owner(const wchar_t *pidFile)
{
    const PROCESS_INFORMATION sleeper = startSelf(L"sleep");
    if (!sleeper.hProcess)
        return 2;
    if (!win32::addToKillOnCloseJob(sleeper.dwProcessId)) {
        TerminateProcess(sleeper.hProcess, 1);
        return 3;
    }
    HANDLE file =
        CreateFileW(pidFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::string text = std::to_string(sleeper.dwProcessId);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    Sleep(INFINITE);
    return 0;
}

DWORD readPid(const std::wstring &pidFile)
{
    HANDLE file = CreateFileW(pidFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    char buffer[32] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
    CloseHandle(file);
    return static_cast<DWORD>(std::strtoul(buffer, nullptr, 10));
}

int test()
{
    check(!win32::addToKillOnCloseJob(0xfffffff0u), "a process that does not exist is not added", __LINE__);

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring pidFile =
        std::wstring(folder) + L"pelmora-killonclosejob-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    DeleteFileW(pidFile.c_str());

    const PROCESS_INFORMATION ownerInfo = startSelf(L"owner \"" + pidFile + L"\"");
    check(ownerInfo.hProcess != nullptr, "the owner starts", __LINE__);
    if (!ownerInfo.hProcess)
        return 1;
    DWORD sleeperId = 0;
    for (int i = 0; i < 200 && sleeperId == 0; ++i) {
        if (WaitForSingleObject(ownerInfo.hProcess, 50) == WAIT_OBJECT_0)
            break;
        sleeperId = readPid(pidFile);
    }
    DWORD ownerExit = STILL_ACTIVE;
    GetExitCodeProcess(ownerInfo.hProcess, &ownerExit);
    check(sleeperId != 0, "the owner put its sleeper in the job (exit 3: not added)", __LINE__);
    if (sleeperId == 0) {
        std::printf("    owner exit code %lu\n", ownerExit);
        TerminateProcess(ownerInfo.hProcess, 1);
        return 1;
    }
    HANDLE sleeper = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, sleeperId);
    check(sleeper != nullptr, "the sleeper can be watched", __LINE__);
    check(WaitForSingleObject(sleeper, 0) == WAIT_TIMEOUT, "the sleeper runs while its owner lives",
          __LINE__);

    TerminateProcess(ownerInfo.hProcess, 9);
    WaitForSingleObject(ownerInfo.hProcess, 5000);
    const bool gone = WaitForSingleObject(sleeper, 1000) == WAIT_OBJECT_0;
    check(gone, "the sleeper is gone within a second of its owner's death", __LINE__);
    if (!gone)
        TerminateProcess(sleeper, 1);
    CloseHandle(sleeper);
    CloseHandle(ownerInfo.hProcess);
    CloseHandle(ownerInfo.hThread);
    DeleteFileW(pidFile.c_str());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc >= 2 && std::wstring(argv[1]) == L"sleep") {
        Sleep(INFINITE);
        return 0;
    }
    if (argc >= 3 && std::wstring(argv[1]) == L"owner")
        return owner(argv[2]);
    test();
    return win32check::finish();
}
