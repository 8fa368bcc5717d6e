#pragma once

#include <QtGlobal>

// Whether the private server that answers on 127.0.0.1:`port` is the process `processId`: true when at
// least one socket listens there (on 127.0.0.1, or on every IPv4 address, which takes the same
// connections) and every such socket is that process's own. The bridge reserves a port by closing a
// listener on it and only then starts its server; another local program can bind the port in that gap
// and answer in the server's place while the server gives up, and the bridge must not talk to it.
//
// Linux reads the listeners from /proc/net/tcp and the process's sockets from /proc/<pid>/fd; Windows
// asks the system's TCP table for the listeners' owners. False whenever that cannot be read. Under Wine,
// whose table names no owners, any listener at the port counts as the process's.
bool ownsLoopbackListener(qint64 processId, quint16 port);
