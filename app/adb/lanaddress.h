#pragma once

#include <QString>

#include <optional>

// Picks the address a device can be reached at over the local network from what
// `ip -o -4 addr show up scope global` printed on it, for example
//   30: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope global wlan0\       valid_lft forever ...
// A wireless interface wins wherever it stands; else the first wired one; mobile data never.
std::optional<QString> lanAddress(const QString &output);
