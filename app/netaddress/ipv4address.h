#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// An IPv4 address as a device or the network writes it, read one way only: exactly four decimal parts
// of ASCII digits, each 0 to 255 without a leading zero ("192.168.1.10"). Everything else is refused,
// because the readers around disagree on it: inet_aton() and QHostAddress take "010" as octal 8, "0x7f"
// as hex, "10.1" as 10.0.0.1, so a looser reader would show one address and connect to another.
// The address in host byte order, as QHostAddress(quint32) takes it.
std::optional<quint32> canonicalIpv4(QStringView text);
