#pragma once

#include <QNetworkInterface>

#include <algorithm>

// The fake adb server's devices have addresses on private networks, which the programs it serves try to
// reach. It serves only where nothing of that can leave this machine: a network namespace with nothing
// but loopback up (tests/support/isolated.sh, which tools/test.sh runs every test in).
inline bool isolatedFromTheNetwork()
{
#ifdef Q_OS_LINUX
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return std::none_of(interfaces.cbegin(), interfaces.cend(), [](const QNetworkInterface &interface) {
        return interface.flags().testFlag(QNetworkInterface::IsUp) &&
               !interface.flags().testFlag(QNetworkInterface::IsLoopBack);
    });
#else
    // The Windows build of the fake runs under Wine, started by tests that are isolated on Linux.
    return true;
#endif
}

inline constexpr const char *notIsolatedMessage =
    "the fake adb server serves only in a network namespace with nothing but loopback up: run the tests "
    "through tests/support/isolated.sh (tools/test.sh does)";
