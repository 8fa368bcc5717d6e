#include "scriptedurlopener.h"

#include <QCoroSignal>

#include <stdexcept>

QCoro::Task<bool> ScriptedUrlOpener::open(QUrl url)
{
    requests << url;
    switch (answer) {
    case Answer::opened:
        ++answered;
        co_return true;
    case Answer::notOpened:
        ++answered;
        co_return false;
    case Answer::throws:
        // What a broken platform integration might do: neither a platform error nor an answer.
        throw std::logic_error("no handler registered for https");
    case Answer::later:
        break;
    }
    const bool opened = co_await qCoro(this, &ScriptedUrlOpener::released);
    ++answered;
    co_return opened;
}
