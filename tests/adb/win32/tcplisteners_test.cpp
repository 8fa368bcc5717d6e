// Runs under Wine (or Windows) as a console program: who owns a loopback listener, with a socket of
// this process and one of a child (a copy of this program started with "listen"). Windows names each
// owner; Wine's table names none, so there a listener's owner reads as unnamed but is never another's.
// Prints "N passed, N failed"; exits non-zero on any failure.

// winsock2.h before windows.h, which the check header brings in.
#include <winsock2.h>

#include "../../support/win32check.h"
#include "adb/win32/tcplisteners.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// A socket listening on 127.0.0.1 at a port the system picks, or INVALID_SOCKET.
SOCKET listenOnLoopback(unsigned short *port)
{
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (listener != INVALID_SOCKET)
            closesocket(listener);
        return INVALID_SOCKET;
    }
    *port = ntohs(address.sin_port);
    return listener;
}

// The child: listens, tells its port on standard output, and waits to be killed.
int listenForever()
{
    unsigned short port = 0;
    if (listenOnLoopback(&port) == INVALID_SOCKET)
        return 2;
    std::printf("%u\n", port);
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

using win32::ListenerOwner;

// The owner is `processId`, or Wine's table does not say.
bool ownedOrUnnamed(unsigned long processId, unsigned short port)
{
    const ListenerOwner owner = win32::loopbackListenerOwner(processId, port);
    return owner == ListenerOwner::process || owner == ListenerOwner::unnamed;
}

void test()
{
    using win32check::check;
    const unsigned long self = GetCurrentProcessId();

    unsigned short port = 0;
    const SOCKET own = listenOnLoopback(&port);
    check(own != INVALID_SOCKET, "this process listens", __LINE__);
    check(ownedOrUnnamed(self, port), "its own listener is found", __LINE__);
    const ListenerOwner other = win32::loopbackListenerOwner(self + 4, port);
    check(other == ListenerOwner::another || other == ListenerOwner::unnamed,
          "another process id does not own it", __LINE__);
    closesocket(own);
    check(win32::loopbackListenerOwner(self, port) == ListenerOwner::none, "a closed listener is no one's",
          __LINE__);

    // The child's port comes back through a pipe on its standard output.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(path) + L"\" listen";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION child = {};
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &child) != FALSE;
    CloseHandle(writeEnd);
    check(started, "the child starts", __LINE__);
    if (!started)
        return;
    char text[16] = {};
    DWORD read = 0;
    ReadFile(readEnd, text, sizeof text - 1, &read, nullptr);
    CloseHandle(readEnd);
    const auto childPort = static_cast<unsigned short>(std::strtoul(text, nullptr, 10));
    check(childPort != 0, "the child listens", __LINE__);
    check(ownedOrUnnamed(child.dwProcessId, childPort), "the child owns its listener", __LINE__);
    const ListenerOwner childsForSelf = win32::loopbackListenerOwner(self, childPort);
    check(childsForSelf == ListenerOwner::another || childsForSelf == ListenerOwner::unnamed,
          "this process does not own the child's", __LINE__);

    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, 5000);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 2;
    if (argc >= 2 && std::wstring(argv[1]) == L"listen")
        return listenForever();
    test();
    return win32check::finish();
}
