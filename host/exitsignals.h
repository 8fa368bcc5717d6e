#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM as a Qt signal on the event loop, so that they end the program by the same road as
// the window's close button. The handler only writes the signal's number to a socket pair; everything
// else happens when the event loop reads it. One instance per process (the handler is process-wide).
class ExitSignals : public QObject
{
    Q_OBJECT

public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

    // False when the socket pair or the handlers could not be set up; the default actions stay then.
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void received(int signal);

private:
    void read();

    QSocketNotifier *m_notifier = nullptr;
};
