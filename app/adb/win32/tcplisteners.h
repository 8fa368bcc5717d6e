#pragma once

// Plain Win32, no Qt: who listens on a loopback TCP port.

namespace win32 {

enum class ListenerOwner {
    // No IPv4 socket listens on 127.0.0.1 or on every address at the port, or the table cannot be read.
    none,
    // Every such socket is the process's.
    process,
    // At least one belongs to another process.
    another,
    // The table names no owner (process id 0) for some, and the rest are the process's. Windows always
    // names the owner; Wine names none.
    unnamed,
};

// What the system's TCP table says of the listeners that take connections to 127.0.0.1:`port`.
ListenerOwner loopbackListenerOwner(unsigned long processId, unsigned short port);

} // namespace win32
