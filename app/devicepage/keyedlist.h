/*
 * Keeps a hash for lookup beside a list for order; insert() and clear() change both together, so
 * each key in the list has one entry in the hash.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QString>

// A map from device key to value that remembers insertion order; a replaced value keeps its place.
template <typename T> class KeyedList
{
public:
    void insert(const QString &key, T value)
    {
        auto found = m_values.find(key);
        if (found == m_values.end()) {
            m_keys.append(key);
            m_values.insert(key, std::move(value));
        } else {
            *found = std::move(value);
        }
    }

    void clear()
    {
        m_keys.clear();
        m_values.clear();
    }

    bool contains(const QString &key) const { return m_values.contains(key); }
    // The pointer leads into the hash, so a later insert() or clear() can invalidate it.
    const T *find(const QString &key) const
    {
        const auto found = m_values.constFind(key);
        return found == m_values.cend() ? nullptr : &*found;
    }
    const QList<QString> &keys() const { return m_keys; }
    // The key must be present, as with one taken from keys(): the lookup is dereferenced without a
    // check.
    const T &value(const QString &key) const { return *m_values.constFind(key); }
    qsizetype size() const { return m_keys.size(); }

private:
    QList<QString> m_keys;
    QHash<QString, T> m_values;
};
