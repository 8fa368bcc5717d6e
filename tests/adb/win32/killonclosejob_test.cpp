// Runs under Wine (or Windows) as a console program. Without arguments it is the test: it starts a
// copy of itself as the "owner", which starts a third copy suspended, puts it in the kill-on-close job
// and lets it run; the sleeper writes its process id and sleeps for ever. The test then kills the owner
// outright (TerminateProcess, as the task manager does) and expects the sleeper to be gone within a
// second. A process that cannot join the job is terminated before it runs. Prints "N passed, N failed";
// exits non-zero on any failure.

#include "../../support/win32check.h"
#include "adb/win32/killonclosejob.h"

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

PROCESS_INFORMATION startSelf(const std::wstring &arguments, DWORD flags = 0)
{
    std::wstring commandLine = L"\"" + selfPath() + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &startup, &info))
        info = {};
    return info;
}

// The sleeper: writes its process id to `pidFile`, which proves that it runs, and sleeps for ever.
int sleeper(const wchar_t *pidFile)
{
    HANDLE file =
        CreateFileW(pidFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::string text = std::to_string(GetCurrentProcessId());
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    Sleep(INFINITE);
    return 0;
}

// The owner: starts a sleeper suspended, lets it run in the job, then waits to be killed.
int owner(const wchar_t *pidFile)
{
    const PROCESS_INFORMATION started =
        startSelf(L"sleep \"" + std::wstring(pidFile) + L"\"", CREATE_SUSPENDED);
    if (!started.hProcess)
        return 2;
    if (!win32::resumeInKillOnCloseJob(started.hProcess, started.hThread))
        return 3;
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

std::wstring pidFileNamed(const wchar_t *name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"pelmora-killonclosejob-" + name + L"-" +
           std::to_wstring(GetCurrentProcessId()) + L".txt";
}

// A handle without the right to join a job (PROCESS_SET_QUOTA) makes joining fail, as the system would
// for a process it protects: the process ends without having run a line.
void refused()
{
    const std::wstring pidFile = pidFileNamed(L"refused");
    DeleteFileW(pidFile.c_str());
    const PROCESS_INFORMATION started = startSelf(L"sleep \"" + pidFile + L"\"", CREATE_SUSPENDED);
    check(started.hProcess != nullptr, "a sleeper starts suspended", __LINE__);
    if (!started.hProcess)
        return;
    HANDLE terminateOnly = nullptr;
    DuplicateHandle(GetCurrentProcess(), started.hProcess, GetCurrentProcess(), &terminateOnly,
                    PROCESS_TERMINATE, FALSE, 0);
    check(!win32::resumeInKillOnCloseJob(terminateOnly, started.hThread),
          "a process that cannot join is refused", __LINE__);
    check(WaitForSingleObject(started.hProcess, 5000) == WAIT_OBJECT_0, "a refused process is terminated",
          __LINE__);
    check(readPid(pidFile) == 0, "a refused process never ran", __LINE__);
    TerminateProcess(started.hProcess, 1);
    CloseHandle(terminateOnly);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    DeleteFileW(pidFile.c_str());
}

int test()
{
    refused();

    const std::wstring pidFile = pidFileNamed(L"owner");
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
    check(sleeperId != 0, "the owner's sleeper runs in the job (owner exit 3: not added)", __LINE__);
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
    if (argc >= 3 && std::wstring(argv[1]) == L"sleep")
        return sleeper(argv[2]);
    if (argc >= 3 && std::wstring(argv[1]) == L"owner")
        return owner(argv[2]);
    test();
    return win32check::finish();
}
