#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Carries binary messages between the application and the host on named channels, on the thread the
// messenger lives on (the UI thread). Both directions go through the event loop: a message reaches its
// handler from a posted event, never inside send(), and the reply travels back the same way, so messages
// are handled in the order they were sent.
class Messenger : public QObject
{
    Q_OBJECT

public:
    // Answers one message. An empty reply means "not implemented". Only the first answer counts; a reply
    // function dropped without answering (every copy destroyed) answers the empty reply.
    using Reply = std::function<void(QByteArray reply)>;
    using Handler = std::function<void(const QByteArray &message, Reply reply)>;

    explicit Messenger(QObject *parent = nullptr);
    // Sends still waiting for their reply complete with nothing, from the event loop.
    ~Messenger() override;

    // An empty handler removes the channel's handler.
    void setHandler(const QString &channel, Handler handler);

    // The handler's reply, or nothing when the channel has no handler when the message arrives.
    QCoro::Task<std::optional<QByteArray>> send(QString channel, QByteArray message);

private:
    struct Pending;

    void deliver(const QString &channel, const QByteArray &message, std::uint64_t id);
    void answer(std::uint64_t id, std::optional<QByteArray> reply);
    static QCoro::Task<std::optional<QByteArray>> awaitReply(std::shared_ptr<Pending> pending);

    QHash<QString, Handler> m_handlers;
    std::map<std::uint64_t, std::shared_ptr<Pending>> m_pending;
    std::uint64_t m_nextId = 0;
};
