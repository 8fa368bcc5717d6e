#include "messenger.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>

// One send waiting for its reply. The messenger holds it until the reply arrives; the waiting
// coroutine holds it too, so a late reply or the messenger's end can never resume a freed frame.
struct Messenger::Pending
{
    std::coroutine_handle<> awaiting;
    std::optional<QByteArray> reply;
    bool finished = false;

    void finish(std::optional<QByteArray> value)
    {
        if (finished)
            return;
        finished = true;
        reply = std::move(value);
        if (const std::coroutine_handle<> waiting = std::exchange(awaiting, {}))
            waiting.resume();
    }
};

namespace {

// Shared by every copy of one reply function: the first answer wins, and the last copy to go answers
// the empty reply if nobody answered, so a careless handler cannot leave the sender waiting for ever.
class ReplyState
{
public:
    explicit ReplyState(std::function<void(QByteArray)> post)
        : m_post(std::move(post))
    {}
    ~ReplyState()
    {
        if (!m_answered)
            m_post(QByteArray());
    }
    Q_DISABLE_COPY_MOVE(ReplyState)

    void answer(QByteArray reply)
    {
        if (m_answered)
            return;
        m_answered = true;
        m_post(std::move(reply));
    }

private:
    std::function<void(QByteArray)> m_post;
    bool m_answered = false;
};

} // namespace

Messenger::Messenger(QObject *parent)
    : QObject(parent)
{}

Messenger::~Messenger()
{
    std::map<std::uint64_t, std::shared_ptr<Pending>> pending = std::move(m_pending);
    m_pending.clear();
    for (auto &[id, waiting] : pending) {
        // Resumed later, not from inside this destructor, like every other reply.
        if (QCoreApplication *application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [waiting] { waiting->finish(std::nullopt); }, Qt::QueuedConnection);
        else
            waiting->finish(std::nullopt);
    }
}

void Messenger::setHandler(const QString &channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

QCoro::Task<std::optional<QByteArray>> Messenger::send(QString channel, QByteArray message)
{
    const std::uint64_t id = m_nextId++;
    auto pending = std::make_shared<Pending>();
    m_pending.emplace(id, pending);
    QMetaObject::invokeMethod(
        this,
        [this, channel = std::move(channel), message = std::move(message), id] {
            deliver(channel, message, id);
        },
        Qt::QueuedConnection);
    return awaitReply(std::move(pending));
}

QCoro::Task<std::optional<QByteArray>> Messenger::awaitReply(std::shared_ptr<Pending> pending)
{
    struct Awaiter
    {
        Pending &pending;
        bool await_ready() const noexcept { return pending.finished; }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { pending.awaiting = waiting; }
        void await_resume() const noexcept {}
    };
    co_await Awaiter{*pending};
    co_return std::move(pending->reply);
}

void Messenger::deliver(const QString &channel, const QByteArray &message, std::uint64_t id)
{
    const auto found = m_handlers.constFind(channel);
    if (found == m_handlers.cend()) {
        // Posted like a reply, so that sends complete in the order they were made.
        QMetaObject::invokeMethod(
            this, [this, id] { answer(id, std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    const QPointer<Messenger> self(this);
    auto state = std::make_shared<ReplyState>([self, id](QByteArray reply) {
        if (self)
            QMetaObject::invokeMethod(
                self, [self, id, reply = std::move(reply)] { self->answer(id, reply); },
                Qt::QueuedConnection);
    });
    // A copy: the handler may replace or remove itself while it runs.
    const Handler handler = found.value();
    handler(message, [state](QByteArray reply) { state->answer(std::move(reply)); });
}

void Messenger::answer(std::uint64_t id, std::optional<QByteArray> reply)
{
    const auto found = m_pending.find(id);
    if (found == m_pending.end())
        return;
    const std::shared_ptr<Pending> pending = found->second;
    m_pending.erase(found);
    pending->finish(std::move(reply));
}
