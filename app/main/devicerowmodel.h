#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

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
        bool present = false;
        int state = 0; // UsbState of the present device
        bool selectable = false;
        bool selected = false;
        int phase = -1; // Phase of the record the row shows, -1 for none (then the state shows)
        int issue = -1; // AdbIssue of a failed record, -1 for none
        QString address;
        // What the screen shows, decided here so that the screen derives nothing: the model name (empty:
        // the screen's "Android device" text) and the serial as DeviceText shows them, each in full only
        // when the shown one is cut (else empty); the status line's message key, icon name and colour role
        // (a ColorScheme role, or "enabledStatus"), and whether the checkbox takes clicks now. The
        // device's own text never reaches the screen as it came.
        QString displayName;
        QString fullName;
        QString displaySerial;
        QString fullSerial;
        QString statusKey;
        QString statusIcon;
        QString statusColor;
        bool checkable = false;
        // Enabled, but the bridge found no address: the screen says where to find it.
        bool addressMissing = false;
        // Whether the address answers from this computer, once checked (else all empty): the message key,
        // icon and colour role, and the interface of this computer on the device's network, which the
        // message names when the connection goes elsewhere.
        QString reachKey;
        QString reachIcon;
        QString reachColor;
        QString reachInterfaceName;
        QString reachInterfaceAddress;
        // Offers turning wireless debugging off again.
        bool canTurnOff = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    enum Role {
        KeyRole = Qt::UserRole + 1,
        PresentRole,
        StateRole,
        SelectableRole,
        SelectedRole,
        PhaseRole,
        IssueRole,
        AddressRole,
        DisplayNameRole,
        FullNameRole,
        DisplaySerialRole,
        FullSerialRole,
        StatusKeyRole,
        StatusIconRole,
        StatusColorRole,
        CheckableRole,
        AddressMissingRole,
        ReachKeyRole,
        ReachIconRole,
        ReachColorRole,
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
