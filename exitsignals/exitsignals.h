#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM as a Qt signal on the event loop, so that they end the program by the same road as
// the window's close button. The handler only writes the signal's number to a socket pair; everything
// else happens when the event loop reads it. One instance per process (the handler is process-wide).
//
// On Windows the console's control events stand for the signals: Ctrl+C is SIGINT, Ctrl+Break SIGBREAK,
// and the console closing, a logoff or a shutdown SIGTERM. For the last three Windows ends the process
// once the handler returns, so the handler holds it until this object is destroyed (at most 4.5 s): the
// object must live until the program has finished leaving.
class ExitSignals : public QObject
{
    Q_OBJECT

public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

    // False when the socket pair or the handlers could not be set up; the default actions stay then.
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void received(int signal);

private:
#ifndef Q_OS_WIN
    void read();

    QSocketNotifier *m_notifier = nullptr;
#endif
    bool m_active = false;
};
