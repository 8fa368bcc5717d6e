#include "clirunner.h"

#include "adb/adbfailure.h"
#include "adb/devicetext.h"
#include "batch/enablingbatch.h"
#include "batch/issuemessagekey.h"
#include "commandline.h"
#include "console.h"
#include "l10n/applocalizations.h"
#include "reach/reachability.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Names that scripts match on: never translated.
QString stateName(UsbState state)
{
    switch (state) {
    case UsbState::ready:
        return u"ready"_s;
    case UsbState::unauthorized:
        return u"unauthorized"_s;
    case UsbState::offline:
        return u"offline"_s;
    }
    return {};
}

// A device that is listed but not ready fails for the reason the bridge would give when asked to switch it.
std::optional<AdbIssue> stateIssue(UsbState state)
{
    switch (state) {
    case UsbState::ready:
        return std::nullopt;
    case UsbState::unauthorized:
        return AdbIssue::unauthorized;
    case UsbState::offline:
        return AdbIssue::offline;
    }
    return AdbIssue::offline;
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Characters a terminal acts on or that reorder, hide or break the text around them: DEL, the C1
// controls, format characters (the bidi controls among them) and the line and paragraph separators.
bool actsOnTerminal(char32_t c)
{
    if (c == 0x7f || (c >= 0x80 && c <= 0x9f))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// QJsonDocument escapes only what JSON demands (below U+0020, the quote, the backslash); a script that
// prints a value it read back is safe, but the document itself may be shown on a terminal. The rest of
// what acts there is written as \uXXXX too (a surrogate pair beyond U+FFFF): the same text once parsed.
// Such characters can only stand inside strings, the document's own syntax being ASCII.
QString json(const QJsonObject &document)
{
    const QString text = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        if (actsOnTerminal(c)) {
            for (qsizetype j = i; j < i + length; ++j)
                safe += u"\\u%1"_s.arg(uint(text[j].unicode()), 4, 16, QChar(u'0'));
        } else {
            safe += QStringView(text).sliced(i, length);
        }
        i += length - 1;
    }
    return safe;
}

// Rows of cells as left-aligned columns two spaces apart; the last cell of a row is never padded. A cell
// longer than a device's shown text (serials are printed whole) runs past its column on its own line
// instead of widening the column on every line.
QString table(const QList<QStringList> &rows)
{
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i + 1 < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = std::max(widths[i], std::min(row[i].size(), DeviceText::shownLength));
        }
    }
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            text += i + 1 < row.size() ? row[i].leftJustified(widths[i]) + u"  "_s : row[i];
        text += u'\n';
    }
    return text;
}

// A serial on a terminal line: one word, whatever the device put in it.
QString serialWord(const QString &serial)
{
    return DeviceText(serial).terminalWord();
}

QString modelCell(const std::optional<QString> &model)
{
    const QString cell = model ? DeviceText(*model).terminalCell() : QString();
    return cell.isEmpty() ? u"-"_s : cell;
}

// The devices a serial of the command line names: those that report exactly it, and those whose serial
// was printed as it (escaped, so a script passes back what it read).
struct Named
{
    QList<UsbDevice> exact;
    QList<UsbDevice> printed;

    // One of each: a device reporting "A\x20B" and another reporting "A B", printed as "A\x20B". Which
    // one the user meant nothing tells, and switching the wrong phone cannot be undone from here.
    bool ambiguous() const { return !exact.isEmpty() && !printed.isEmpty(); }
    const QList<UsbDevice> &devices() const { return exact.isEmpty() ? printed : exact; }
};

Named devicesNamed(const DeviceInventory &inventory, const QString &serial)
{
    Named named;
    for (const UsbDevice &device : inventory.devices) {
        if (device.serial == serial)
            named.exact.append(device);
        else if (serialWord(device.serial) == serial)
            named.printed.append(device);
    }
    return named;
}

bool listedAndReady(const DeviceInventory &inventory, const QString &serial)
{
    const QList<UsbDevice> named = devicesNamed(inventory, serial).devices();
    return !named.isEmpty() && std::all_of(named.begin(), named.end(), [](const UsbDevice &device) {
        return device.state == UsbState::ready;
    });
}

} // namespace

CliRunner::CliRunner(std::shared_ptr<AdbBridge> bridge, std::shared_ptr<const AppLocalizations> catalogue,
                     Console &console, QObject *parent)
    : QObject(parent)
    , m_bridge(std::move(bridge))
    // Without the right-to-left mark the screens put first: a terminal shows it as a stray character,
    // and scripts compare the text.
    , m_messages(std::move(catalogue), false)
    , m_console(console)
{}

QCoro::Task<int> CliRunner::run(CliCommand command)
{
    int code = 0;
    try {
        if (command.kind == CliCommand::Kind::list)
            code = co_await list(command.json);
        else
            code = co_await switchDevices(command);
    } catch (const AdbFailure &failure) {
        // Only the list can fail as a whole: without a server nothing can be listed or switched.
        if (!m_signal)
            m_console.error(issueText(failure.issue()) + u'\n');
        code = 3;
    } catch (const std::exception &error) {
        m_console.error(u"pelmora-cli: %1\n"_s.arg(QString::fromLocal8Bit(error.what())));
        code = 1;
    }
    co_await closeBridge();
    co_return m_signal ? 128 + m_signal : code;
}

void CliRunner::interrupt(int signal)
{
    if (m_signal)
        return;
    m_signal = signal;
    if (m_batch)
        m_batch->stop();
    if (!m_closing)
        m_closing = m_bridge->close();
}

QCoro::Task<> CliRunner::closeBridge()
{
    if (!m_closing)
        m_closing = m_bridge->close();
    co_await std::move(*m_closing);
}

QString CliRunner::issueText(AdbIssue issue) const
{
    return m_messages.text(issueMessageKey(issue));
}

QCoro::Task<int> CliRunner::list(bool asJson)
{
    const DeviceInventory inventory = co_await m_bridge->inventory();
    if (m_signal)
        co_return 0;
    if (asJson) {
        QJsonArray devices;
        for (const UsbDevice &device : inventory.devices) {
            QJsonObject entry{{u"serial"_s, device.serial},
                              {u"model"_s, optionalText(device.model)},
                              {u"state"_s, stateName(device.state)},
                              {u"busAddress"_s, device.busAddress},
                              {u"transportId"_s, device.transportId}};
            if (const std::optional<AdbIssue> issue = stateIssue(device.state))
                entry.insert(u"message"_s, issueText(*issue));
            devices.append(entry);
        }
        QJsonObject document{{u"devices"_s, devices}, {u"usbAccessIssue"_s, inventory.permissionIssue}};
        if (inventory.permissionIssue)
            document.insert(u"message"_s, issueText(AdbIssue::usbAccess));
        m_console.out(json(document));
        co_return 0;
    }
    QList<QStringList> rows;
    for (const UsbDevice &device : inventory.devices) {
        QStringList row{serialWord(device.serial), modelCell(device.model), stateName(device.state)};
        if (const std::optional<AdbIssue> issue = stateIssue(device.state))
            row.append(issueText(*issue));
        rows.append(row);
    }
    QString text = table(rows);
    // The devices this computer may not open are not in the list; the advice says what to do about them.
    if (inventory.permissionIssue)
        text += issueText(AdbIssue::usbAccess) + u'\n';
    m_console.out(text);
    if (rows.isEmpty() && !inventory.permissionIssue)
        m_console.error(m_messages.catalogue().emptyHelp() + u'\n');
    co_return 0;
}

QCoro::Task<std::optional<DeviceInventory>> CliRunner::waitFor(QStringList serials,
                                                               std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    while (true) {
        DeviceInventory inventory = co_await m_bridge->inventory();
        if (m_signal)
            co_return std::nullopt;
        const bool allReady = std::all_of(serials.begin(), serials.end(), [&](const QString &serial) {
            return listedAndReady(inventory, serial);
        });
        if (allReady || deadline.hasExpired())
            co_return inventory;
        co_await QCoro::sleepFor(std::min(waitPoll, std::chrono::milliseconds(deadline.remainingTime())));
        if (m_signal)
            co_return std::nullopt;
    }
}

QCoro::Task<int> CliRunner::switchDevices(CliCommand command)
{
    const bool turningOff = command.kind == CliCommand::Kind::disable;
    // Built before the co_await: GCC 12 destroys a temporary made by ?: inside a co_await expression
    // once too often (AddressSanitizer saw the serials' list freed while still in use).
    const QStringList awaited = command.all ? QStringList() : command.serials;
    const std::optional<DeviceInventory> listed =
        co_await waitFor(awaited, command.wait.value_or(std::chrono::milliseconds(0)));
    if (!listed)
        co_return 0;

    // One line per device: those of the batch by their index in it, the rest with the reason they are
    // not in it. A serial nobody lists is a device that is no longer available, like one unplugged during
    // a batch: a script naming four phones still gets the other three enabled, and the line says which.
    struct Line
    {
        QString serial;
        std::optional<QString> model;
        qsizetype batchIndex = -1;
        std::optional<AdbIssue> issue;
    };
    QList<Line> lines;
    QList<UsbDevice> ready;
    auto add = [&](const UsbDevice &device) {
        const std::optional<AdbIssue> issue = stateIssue(device.state);
        lines.append(Line{device.serial, device.model, issue ? -1 : ready.size(), issue});
        if (!issue)
            ready.append(device);
    };
    if (command.all) {
        for (const UsbDevice &device : listed->devices) {
            if (device.state == UsbState::ready)
                add(device);
        }
        if (lines.isEmpty())
            m_console.error(m_messages.catalogue().emptyHelp() + u'\n');
    } else {
        for (const QString &serial : std::as_const(command.serials)) {
            if (devicesNamed(*listed, serial).ambiguous()) {
                m_console.error(usageErrorText(UsageError{
                    u"serial '%1' is ambiguous: it is one device's serial and another's as printed"_s.arg(
                        serialWord(serial))}));
                co_return 2;
            }
        }
        for (const QString &serial : std::as_const(command.serials)) {
            const QList<UsbDevice> named = devicesNamed(*listed, serial).devices();
            for (const UsbDevice &device : named)
                add(device);
            if (named.isEmpty())
                lines.append(Line{serial, std::nullopt, -1, AdbIssue::deviceGone});
        }
    }

    EnablingBatch batch(m_bridge, ready,
                        turningOff ? EnablingBatch::turnOffSwitch(m_bridge) : EnablingBatch::Switch());
    const qsizetype total = ready.size();
    // Each enabled address is tried from here as soon as it is known, beside the rest of the batch.
    std::vector<std::optional<QCoro::Task<ReachCheck>>> checks(total);
    const EnablingBatch::Observer showProgress = [&](const UsbDevice &device,
                                                     const EnablingBatch::Outcome &outcome) {
        if (outcome.phase == Phase::enabled || outcome.phase == Phase::failed)
            m_console.progress(m_messages.catalogue().batchProgress(batch.finished(), total));
        if (!turningOff && command.check && outcome.phase == Phase::enabled && outcome.address) {
            const qsizetype index = batch.devices().indexOf(device);
            if (index >= 0)
                checks[index].emplace(checkReachability(*outcome.address));
        }
    };
    m_batch = &batch;
    if (total > 0)
        m_console.progress(m_messages.catalogue().batchProgress(0, total));
    try {
        co_await batch.run(showProgress);
    } catch (...) {
        m_batch = nullptr;
        m_console.endProgress();
        throw;
    }
    m_batch = nullptr;
    std::vector<std::optional<ReachCheck>> reach(total);
    for (qsizetype i = 0; i < total && !m_signal; ++i) {
        if (checks[i])
            reach[i] = co_await *checks[i];
    }
    m_console.endProgress();
    if (m_signal)
        co_return 0;

    bool allSwitched = true;
    QList<QStringList> rows;
    QJsonArray devices;
    for (const Line &line : std::as_const(lines)) {
        std::optional<AdbIssue> issue = line.issue;
        std::optional<QString> address;
        std::optional<ReachCheck> check;
        if (line.batchIndex >= 0) {
            const EnablingBatch::Outcome &outcome = batch.outcomes()[line.batchIndex];
            address = outcome.address;
            check = reach[line.batchIndex];
            if (outcome.phase != Phase::enabled)
                issue = outcome.issue.value_or(AdbIssue::rejected);
        }
        allSwitched = allSwitched && !issue;
        QString result;
        if (turningOff)
            // A device that would not switch back says so in words of its own.
            result = !issue                         ? m_messages.catalogue().turnedOff()
                     : *issue == AdbIssue::rejected ? m_messages.catalogue().turnOffRejected()
                                                    : issueText(*issue);
        else
            // Enabled, but the device did not tell its address: the user looks it up on the device.
            result = issue ? issueText(*issue) : address.value_or(m_messages.catalogue().missingAddress());
        QStringList row{serialWord(line.serial), modelCell(line.model), result};
        QJsonObject entry{{u"serial"_s, line.serial}, {u"model"_s, optionalText(line.model)}};
        if (turningOff) {
            entry.insert(u"disabled"_s, !issue);
        } else {
            entry.insert(u"enabled"_s, !issue);
            entry.insert(u"address"_s, optionalText(address));
        }
        if (issue)
            entry.insert(u"issue"_s, QString::fromLatin1(adbIssueName(*issue)));
        if (issue || (!turningOff && !address))
            entry.insert(u"message"_s, result);
        if (check) {
            const QString name = check->sharedInterface ? check->sharedInterface->name : QString();
            const QString interfaceAddress =
                check->sharedInterface ? check->sharedInterface->address.toString() : QString();
            const QString said = m_messages.reachability(reachMessageKey(check->outcome),
                                                         DeviceText(name).terminalCell(), interfaceAddress);
            row.append(said);
            entry.insert(u"reachability"_s, QString::fromLatin1(reachabilityName(check->outcome)));
            entry.insert(u"reachabilityMessage"_s, said);
            if (check->sharedInterface)
                entry.insert(u"interface"_s,
                             QJsonObject{{u"name"_s, name}, {u"address"_s, interfaceAddress}});
        }
        rows.append(row);
        devices.append(entry);
    }
    if (command.json) {
        const BatchSummary summary = batch.summary();
        m_console.out(json({{u"devices"_s, devices},
                            {turningOff ? u"disabledCount"_s : u"enabledCount"_s, summary.enabledCount},
                            {u"total"_s, qint64(lines.size())}}));
    } else {
        m_console.out(table(rows));
    }
    co_return allSwitched ? 0 : 1;
}
