/*
 * Serves a flat list of device rows to a Qt view and turns each complete new list into the
 * smallest row signals this code can find. sync() is the one place here that changes m_rows;
 * rowCount() and data() read it, and roleNames() gives the names under which a delegate reaches
 * the values of data(). Each change of the row count or order sits between its begin and end call,
 * because views follow the model through that pair.
 */
#include "devicerowmodel.h"

int DeviceRowModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DeviceRowModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid, out-of-range, nested or foreign index, so the row lookup below stays
    // within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case KeyRole:
        return row.key;
    case SelectedRole:
        return row.selected;
    case AddressRole:
        return row.address;
    case DisplayNameRole:
        return row.displayName;
    case FullNameRole:
        return row.fullName;
    case DisplaySerialRole:
        return row.displaySerial;
    case FullSerialRole:
        return row.fullSerial;
    case StatusKeyRole:
        return QVariant::fromValue(row.statusKey);
    case StatusIconRole:
        return row.statusIcon;
    case StatusToneRole:
        return QVariant::fromValue(row.statusTone);
    case CheckableRole:
        return row.checkable;
    case AddressMissingRole:
        return row.addressMissing;
    case ReachCheckedRole:
        // Tells the screen whether a check has ended, which ReachKeyRole cannot, as it returns a
        // key either way.
        return row.reachKey.has_value();
    case ReachKeyRole:
        // Any message will do while the line is hidden.
        return QVariant::fromValue(row.reachKey.value_or(MessageKey::reachable));
    case ReachIconRole:
        return row.reachIcon;
    case ReachToneRole:
        return QVariant::fromValue(row.reachTone);
    case ReachInterfaceNameRole:
        return row.reachInterfaceName;
    case ReachInterfaceAddressRole:
        return row.reachInterfaceAddress;
    case CanTurnOffRole:
        return row.canTurnOff;
    default:
        return {};
    }
}

QHash<int, QByteArray> DeviceRowModel::roleNames() const
{
    // A new role needs its enum value, a case in data() and an entry here.
    return {{KeyRole, "key"},
            {SelectedRole, "selected"},
            {AddressRole, "address"},
            {DisplayNameRole, "displayName"},
            {FullNameRole, "fullName"},
            {DisplaySerialRole, "displaySerial"},
            {FullSerialRole, "fullSerial"},
            {StatusKeyRole, "statusKey"},
            {StatusIconRole, "statusIcon"},
            {StatusToneRole, "statusTone"},
            {CheckableRole, "checkable"},
            {AddressMissingRole, "addressMissing"},
            {ReachCheckedRole, "reachChecked"},
            {ReachKeyRole, "reachKey"},
            {ReachIconRole, "reachIcon"},
            {ReachToneRole, "reachTone"},
            {ReachInterfaceNameRole, "reachInterfaceName"},
            {ReachInterfaceAddressRole, "reachInterfaceAddress"},
            {CanTurnOffRole, "canTurnOff"}};
}

// Keys must be unique within `rows`, since a row is matched by key alone. For example, A B C
// becoming C A D removes B, moves C from 1 to 0, leaves A at 1 and inserts D at 2.
void DeviceRowModel::sync(const QList<Row> &rows)
{
    // Rows whose key is gone leave first, from the back so that the indexes stay valid.
    QSet<QString> wanted;
    for (const Row &row : rows)
        wanted.insert(row.key);
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (!wanted.contains(m_rows[i].key)) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // Then each place in turn: the right row already there, moved up from further down, or new.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        if (i < m_rows.size() && m_rows[i].key == row.key) {
            // Without this comparison an unchanged list would still signal every row.
            if (!(m_rows[i] == row)) {
                m_rows[i] = row;
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
            }
            continue;
        }
        qsizetype from = -1;
        // Places before i are already final, so the search starts after it.
        for (qsizetype j = i + 1; j < m_rows.size(); ++j) {
            if (m_rows[j].key == row.key) {
                from = j;
                break;
            }
        }
        if (from >= 0) {
            // The row always moves up (from > i), so the destination is simply i; a move down
            // would need the index after the target.
            beginMoveRows({}, int(from), int(from), {}, int(i));
            m_rows.move(from, i);
            endMoveRows();
            // A move carries the old content along, so changed values need their own signal.
            if (!(m_rows[i] == row)) {
                m_rows[i] = row;
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
            }
        } else {
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, row);
            endInsertRows();
        }
    }
}
