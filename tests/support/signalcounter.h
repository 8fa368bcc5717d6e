#pragma once

#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

// Counts every signal of the objects it watches, those QObject itself declares aside.
class SignalCounter
{
public:
    explicit SignalCounter(const QList<QObject *> &objects);

    qsizetype total() const;
    // The signatures of the signals that fired, sorted.
    QStringList fired() const;

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
