#pragma once

#include "adb/adbbridge.h"
#include "adb/adbissue.h"
#include "adb/deviceinventory.h"
#include "commandline.h"
#include "l10n/messagetext.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

class AppLocalizations;
class Console;
class EnablingBatch;

// Runs one command of the command line over the device bridge and prints its outcome, in the catalogue's
// words: the devices listed, or each device of an enabling batch with its address or its issue.
class CliRunner : public QObject
{
    Q_OBJECT

public:
    // While --wait waits, the list is asked for this often.
    static constexpr std::chrono::milliseconds waitPoll{250};

    CliRunner(std::shared_ptr<AdbBridge> bridge, std::shared_ptr<const AppLocalizations> catalogue,
              Console &console, QObject *parent = nullptr);

    // Runs `command` (list, enable or disable), then closes the bridge. Gives the exit code: 0 every
    // device enabled or disabled (or listed), 1 some failed, 3 no server to ask, 128 + the signal's number
    // when interrupted.
    QCoro::Task<int> run(CliCommand command);
    // A termination signal: no further device is taken, the bridge is closed (which ends the switches
    // in flight), and the run ends without printing outcomes.
    void interrupt(int signal);

private:
    QCoro::Task<int> list(bool json);
    // enable and disable: the named or every ready device, a line (or JSON entry) for each.
    QCoro::Task<int> switchDevices(CliCommand command);
    // The list once `serials` are all listed and ready, or once `wait` has passed; none when interrupted.
    QCoro::Task<std::optional<DeviceInventory>> waitFor(QStringList serials, std::chrono::milliseconds wait);
    QCoro::Task<> closeBridge();
    QString issueText(AdbIssue issue) const;

    const std::shared_ptr<AdbBridge> m_bridge;
    const MessageText m_messages;
    Console &m_console;
    EnablingBatch *m_batch = nullptr;
    int m_signal = 0;
    std::optional<QCoro::Task<>> m_closing;
};
