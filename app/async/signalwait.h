#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace async {

// Awaits the first of several signals of one object, the object's destruction, or an optional
// time-out; `co_await` gives true when a signal (or the destruction) ended the wait, false on the
// time-out. QCoro's own socket and process waits listen to one signal only and ignore errorOccurred,
// so a refused connection or a missing program would only surface when their time-out runs out.
//
// The waiting coroutine is resumed from inside the signal's emission, as QCoro does: an object that the
// resumed code wants gone must be destroyed with deleteLater(), never deleted in place.
class SignalWait
{
public:
    template <typename Object, typename... Signals>
    SignalWait(Object *object, Signals... signalList)
        : m_object(object)
    {
        m_connect = [object, signalList...](const std::shared_ptr<State> &state) {
            (state->connections.push_back(
                 QObject::connect(object, signalList, object, [state](auto &&...) { state->finish(true); })),
             ...);
            state->connections.push_back(
                QObject::connect(object, &QObject::destroyed, [state] { state->finish(true); }));
        };
    }

    // The same with a time limit; a negative limit waits for ever.
    template <typename Object, typename... Signals>
    SignalWait(std::chrono::milliseconds limit, Object *object, Signals... signalList)
        : SignalWait(object, signalList...)
    {
        m_limit = limit;
    }

    bool await_ready() const noexcept { return m_object.isNull(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        m_state = std::make_shared<State>();
        m_state->awaiting = awaiting;
        m_connect(m_state);
        if (m_limit.count() >= 0) {
            m_state->timer = new QTimer;
            m_state->timer->setSingleShot(true);
            m_state->timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_state->timer, &QTimer::timeout, [state = std::weak_ptr<State>(m_state)] {
                if (auto alive = state.lock())
                    alive->finish(false);
            });
            m_state->timer->start(m_limit);
        }
    }

    bool await_resume() const noexcept { return !m_state || m_state->signalled; }

private:
    struct State
    {
        std::coroutine_handle<> awaiting;
        std::vector<QMetaObject::Connection> connections;
        QTimer *timer = nullptr;
        bool finished = false;
        bool signalled = false;

        // The state may die inside the timer's own emission: let the event loop delete the timer.
        ~State()
        {
            if (timer)
                timer->deleteLater();
        }

        void finish(bool bySignal)
        {
            if (finished)
                return;
            finished = true;
            signalled = bySignal;
            for (const auto &connection : connections)
                QObject::disconnect(connection);
            if (timer)
                timer->stop();
            awaiting.resume();
        }
    };

    QPointer<QObject> m_object;
    std::function<void(const std::shared_ptr<State> &)> m_connect;
    std::chrono::milliseconds m_limit{-1};
    std::shared_ptr<State> m_state;
};

// A precise delay: QTimer's default coarse timers may fire up to 5 % early, and the server start's
// waits are minimums.
class Delay
{
public:
    explicit Delay(std::chrono::milliseconds duration)
        : m_duration(duration)
    {}

    bool await_ready() const noexcept { return m_duration.count() <= 0; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        QTimer::singleShot(m_duration, Qt::PreciseTimer, [awaiting] { awaiting.resume(); });
    }
    void await_resume() const noexcept {}

private:
    std::chrono::milliseconds m_duration;
};

} // namespace async
