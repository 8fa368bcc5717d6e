#pragma once

#include "adbbridge.h"
#include "adbsession.h"
#include "async/pendingresult.h"
#include "deviceinventory.h"
#include "usbdevice.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class AdbConnection;
class AdbFinder;
class AdbServer;
class QTcpSocket;

// The device bridge: owns a private adb server (AdbServer), started on a free loopback port with a
// cleaned environment from the adb that AdbFinder finds at each start (the user's choice, adb/ beside
// the program, the Android SDK, PATH), so that the user's own adb server and its settings play no part. Every
// request runs over a fresh TCP connection to that server. Everything runs on the thread that owns the
// object, with asynchronous I/O: after each wait the code checks again that the bridge is alive, not closed,
// and still on the same server.
class BundledAdb : public QObject, public AdbBridge
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds firstPollDelay{650};
    static constexpr std::chrono::milliseconds pollInterval{100};
    static constexpr std::chrono::milliseconds pollLimit{400};
    static constexpr int pollsPerAttempt = 20;
    static constexpr int startAttempts = 3;
    static constexpr std::chrono::milliseconds exchangeLimit{5000};
    static constexpr std::chrono::milliseconds switchLimit{20000};

    // The adb that a finder of the program's own places finds, none chosen.
    explicit BundledAdb(QObject *parent = nullptr);
    // The adb that `finder` finds at each start. Choosing another adb while a server runs stops that
    // server: the next request starts one from the new adb.
    explicit BundledAdb(std::shared_ptr<AdbFinder> finder, QObject *parent = nullptr);
    // A bridge over this executable and no other (the tests' fake server, Debian's adb); it is not run
    // for its version first.
    explicit BundledAdb(QString executable, QObject *parent = nullptr);
    ~BundledAdb() override;

    // Kills the servers this bridge started, at once: the program's last word on them when a task
    // still holds the bridge as the program ends.
    void killServers();

    // The finder the bridge asks at each start; null for a bridge over one executable.
    const std::shared_ptr<AdbFinder> &finder() const { return m_finder; }

    // The USB devices attached now, listed by the private server (started when needed).
    QCoro::Task<DeviceInventory> inventory() override;
    // Switches a device listed earlier to network debugging on port 5555. Gives its LAN address
    // followed by ":5555", or none when the switch went through but no usable address was found.
    QCoro::Task<std::optional<QString>> enable(UsbDevice device) override;
    // Switches a device listed earlier back to USB debugging only: its network debugging port closes.
    QCoro::Task<> disable(UsbDevice device) override;
    // Closes the bridge for good: ends the open exchanges and stops the server.
    QCoro::Task<> close() override;

protected:
    // The steps below the bridge's operations, open to tests and benchmarks through a subclass
    // (tests/support/bundledadbprobe.h); the program uses only the operations above.
    bool isClosed() const { return m_closed; }
    AdbSessionPtr currentSession() const { return m_session; }
    // The current session, or that of a server started now; concurrent callers share one start.
    QCoro::Task<AdbSessionPtr> owned();
    // Without a `timeout`, the exchange limit (5 s).
    QCoro::Task<QString> exchange(quint16 port, QString payload, bool framed = false,
                                  const UsbDevice *target = nullptr,
                                  std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // Shorter limits for tests that watch them run out; the program keeps the defaults.
    void setTimeLimits(std::chrono::milliseconds exchange, std::chrono::milliseconds switchRequest);

private:
    using Action = std::function<QCoro::Task<QString>(AdbConnection &)>;

    void checkSession(const AdbSessionPtr &session) const;
    QCoro::Task<QString> withConnection(quint16 port, Action action, bool deviceScoped,
                                        std::chrono::milliseconds timeout);
    QCoro::Task<DeviceInventory> inventory(AdbSessionPtr session);
    // The list in the current text format; the devices carry no session.
    QCoro::Task<DeviceInventory> typedInventory(quint16 port);
    // The list from servers before platform-tools 35, which lack the text format.
    QCoro::Task<DeviceInventory> legacyInventory(quint16 port);
    // Throws unless the device is listed now, ready, on the very connection that was listed (a
    // replugged device has a new transport id).
    QCoro::Task<> confirmListed(UsbDevice device);
    QCoro::Task<AdbSessionPtr> start();
    QCoro::Task<> runStart(async::PendingResult<AdbSessionPtr> pending);
    QCoro::Task<QString> exchangeAction(AdbConnection &connection, QString payload, bool framed,
                                        std::optional<UsbDevice> target);

    // Stops the current server when the adb chosen now is not the one it runs.
    void adbChosen();

    const QString m_executable;
    const std::shared_ptr<AdbFinder> m_finder;
    // The adb the current session's server runs.
    QString m_sessionExecutable;
    std::chrono::milliseconds m_exchangeLimit = exchangeLimit;
    std::chrono::milliseconds m_switchLimit = switchLimit;
    QSet<QTcpSocket *> m_openSockets;
    // The server of the current session, or of the start under way.
    AdbServer *m_server = nullptr;
    std::optional<async::PendingResult<AdbSessionPtr>> m_starting;
    AdbSessionPtr m_session;
    // A server found to lack "host:track-devices-proto-text": it is asked for the old list from then on.
    AdbSessionPtr m_legacySession;
    bool m_closed = false;
};
