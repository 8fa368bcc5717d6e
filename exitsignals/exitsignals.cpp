#include "exitsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is read by the event loop, [1] written by the handler.
int sockets[2] = {-1, -1};
constexpr int handled[] = {SIGINT, SIGTERM};

void onSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full socket means a signal is waiting to be read already: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(sockets[1], &number, 1);
    errno = savedErrno;
}

} // namespace

ExitSignals::ExitSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return;
    // The handler must never block, whatever piles up.
    ::fcntl(sockets[1], F_SETFL, ::fcntl(sockets[1], F_GETFL) | O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : handled) {
        if (::sigaction(signal, &action, nullptr) != 0)
            return;
    }
    m_notifier = new QSocketNotifier(sockets[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitSignals::read);
    m_active = true;
}

ExitSignals::~ExitSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : handled)
        ::sigaction(signal, &action, nullptr);
    delete m_notifier;
    for (int &socket : sockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void ExitSignals::read()
{
    unsigned char number = 0;
    if (::read(sockets[0], &number, 1) == 1)
        Q_EMIT received(number);
}
