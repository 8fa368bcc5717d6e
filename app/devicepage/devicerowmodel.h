#pragma once

#include "adb/adbissue.h"
#include "adb/usbstate.h"
#include "batch/phase.h"
#include "l10n/messagekey.h"
#include "theme/statustone.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The rows of the device list, one per device key. The controller hands over the whole list after
// every state update; the model changes row by row (insert, remove, move, dataChanged), so rows keep
// their identity, and a list that did not change emits nothing at all.
class DeviceRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rows come from the device page.")

public:
    struct Row
    {
        QString key;
        // What the row stands for, for the controller and its tests: the screen reads only what follows
        // `selected` (and the key).
        bool present = false;
        UsbState state = UsbState::ready; // of the present device, else of the device as last listed
        bool selectable = false;
        bool selected = false;
        std::optional<Phase> phase;    // of the record the row shows; none: the state shows
        std::optional<AdbIssue> issue; // of a failed record
        QString address;
        // What the screen shows, decided here so that the screen derives nothing: the model name (empty:
        // the screen's "Android device" text) and the serial as DeviceText shows them, each in full only
        // when the shown one is cut (else empty); the status line's message, icon name and tone, and
        // whether the checkbox takes clicks now. The device's own text never reaches the screen as it
        // came.
        QString displayName;
        QString fullName;
        QString displaySerial;
        QString fullSerial;
        MessageKey statusKey = MessageKey::ready;
        QString statusIcon;
        StatusTone statusTone = StatusTone::neutral;
        bool checkable = false;
        // Enabled, but the bridge found no address: the screen says where to find it.
        bool addressMissing = false;
        // Whether the address answers from this computer, once checked (else none, and the rest empty):
        // the message, icon and tone, and the interface of this computer on the device's network, which
        // the message names when the connection goes elsewhere.
        std::optional<MessageKey> reachKey;
        QString reachIcon;
        StatusTone reachTone = StatusTone::neutral;
        QString reachInterfaceName;
        QString reachInterfaceAddress;
        // Offers turning wireless debugging off again.
        bool canTurnOff = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    enum Role {
        KeyRole = Qt::UserRole + 1,
        SelectedRole,
        AddressRole,
        DisplayNameRole,
        FullNameRole,
        DisplaySerialRole,
        FullSerialRole,
        StatusKeyRole,
        StatusIconRole,
        StatusToneRole,
        CheckableRole,
        AddressMissingRole,
        ReachCheckedRole,
        ReachKeyRole,
        ReachIconRole,
        ReachToneRole,
        ReachInterfaceNameRole,
        ReachInterfaceAddressRole,
        CanTurnOffRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Row> &rows() const { return m_rows; }
    void sync(const QList<Row> &rows);

private:
    QList<Row> m_rows;
};
