#include "signalcounter.h"

#include <QMetaMethod>

SignalCounter::SignalCounter(const QList<QObject *> &objects)
{
    for (QObject *object : objects) {
        const QMetaObject *meta = object->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(object, meta->method(i)));
        }
    }
}

qsizetype SignalCounter::total() const
{
    qsizetype sum = 0;
    for (const auto &spy : m_spies)
        sum += spy->count();
    return sum;
}

QStringList SignalCounter::fired() const
{
    QStringList names;
    for (const auto &spy : m_spies) {
        if (spy->count() > 0)
            names.append(QString::fromLatin1(spy->signal()));
    }
    names.sort();
    return names;
}
