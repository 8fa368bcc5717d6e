#pragma once

#include <QtGlobal>

#include <memory>

// One running private adb server. Sessions are compared by identity: a device remembers the session
// that listed it, and requests on its behalf are refused once the server behind it has been replaced.
struct AdbSession
{
    quint16 port = 0;
};

using AdbSessionPtr = std::shared_ptr<const AdbSession>;
