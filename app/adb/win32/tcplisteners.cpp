#include "tcplisteners.h"

// winsock2.h before windows.h, which would otherwise bring in the old winsock.h; iphlpapi.h needs both.
#include <winsock2.h>

#include <windows.h>

#include <iphlpapi.h>

#include <vector>

namespace win32 {

ListenerOwner loopbackListenerOwner(unsigned long processId, unsigned short port)
{
    // The table may grow between the call that tells its size and the call that fills it.
    std::vector<unsigned char> buffer(sizeof(MIB_TCPTABLE_OWNER_PID));
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    for (int tries = 0; tries < 8 && result == ERROR_INSUFFICIENT_BUFFER; ++tries) {
        DWORD size = static_cast<DWORD>(buffer.size());
        result = GetExtendedTcpTable(buffer.data(), &size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_LISTENER, 0);
        if (result == ERROR_INSUFFICIENT_BUFFER)
            buffer.resize(size + 16 * sizeof(MIB_TCPROW_OWNER_PID));
    }
    if (result != NO_ERROR)
        return ListenerOwner::none;

    const auto *table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID *>(buffer.data());
    // Addresses and ports are in network order; the port sits in the low 16 bits.
    const DWORD loopback = htonl(INADDR_LOOPBACK);
    const DWORD everyAddress = htonl(INADDR_ANY);
    ListenerOwner owner = ListenerOwner::none;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_TCPROW_OWNER_PID &row = table->table[i];
        if (ntohs(static_cast<u_short>(row.dwLocalPort)) != port)
            continue;
        if (row.dwLocalAddr != loopback && row.dwLocalAddr != everyAddress)
            continue;
        if (row.dwOwningPid == 0)
            owner = ListenerOwner::unnamed;
        else if (row.dwOwningPid != processId)
            return ListenerOwner::another;
        else if (owner == ListenerOwner::none)
            owner = ListenerOwner::process;
    }
    return owner;
}

} // namespace win32
