/*
 * Turns the finder's latest lookup into the values the screen reads, and runs the check and the
 * choice of another adb. The lookup getters keep no copy: they ask the finder on each call and
 * fall back to empty values until attach() has supplied one. A typed path goes through check(),
 * runCheck() and setCheck(), and chooseChecked() then passes the checked executable to choose().
 */
#include "adbsetup.h"

#include "async/detached.h"
#include "logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

AdbSetup::AdbSetup(QObject *parent)
    : QObject(parent)
{}

void AdbSetup::attach(std::shared_ptr<AdbFinder> finder,
                      std::function<QCoro::Task<>(std::optional<QString>)> onChosen,
                      std::function<void()> restart)
{
    m_finder = std::move(finder);
    m_onChosen = std::move(onChosen);
    m_restart = std::move(restart);
    connect(m_finder.get(), &AdbFinder::lookupChanged, this, &AdbSetup::lookupChanged);
    // The page's first list may have looked already.
    if (m_finder->hasLooked())
        Q_EMIT lookupChanged();
}

bool AdbSetup::usable() const
{
    return m_finder && m_finder->lookup().usable();
}

bool AdbSetup::doesNotRun() const
{
    return m_finder && m_finder->lookup().location.found && !usable();
}

QString AdbSetup::executable() const
{
    if (!m_finder || !m_finder->lookup().location.found)
        return {};
    return m_finder->lookup().location.found->executable;
}

MessageKey AdbSetup::sourceKey() const
{
    if (!m_finder || !m_finder->lookup().location.found)
        return MessageKey::adbFromPath;
    switch (m_finder->lookup().location.found->source) {
    case AdbSource::chosen:
        return MessageKey::adbFromChosen;
    case AdbSource::besideProgram:
        return MessageKey::adbFromBesideProgram;
    case AdbSource::androidHome:
        return MessageKey::adbFromAndroidHome;
    case AdbSource::androidSdkRoot:
        return MessageKey::adbFromAndroidSdkRoot;
    case AdbSource::sdkDefault:
        return MessageKey::adbFromSdkDefault;
    case AdbSource::path:
        // Shares the return after the switch, which also answers for a value outside the
        // enumerators.
        break;
    }
    return MessageKey::adbFromPath;
}

QString AdbSetup::version() const
{
    if (!m_finder || !m_finder->lookup().run)
        return {};
    return m_finder->lookup().run->version.value_or(QString());
}

QStringList AdbSetup::lookedAt() const
{
    return m_finder ? m_finder->lookup().location.lookedAt : QStringList();
}

void AdbSetup::check(const QString &typed)
{
    if (!m_finder)
        return;
    // The counter advances before the new check starts, so one still in flight finds its number
    // outdated: with check 1 running, a second call makes the counter 2 and the answer to 1 is
    // dropped.
    async::runDetached(runCheck(typed, ++m_checkGeneration), "checking a typed adb", lcAdbSetup);
}

void AdbSetup::clearCheck()
{
    // Without this step, a check still running would fill in the state that is cleared here.
    ++m_checkGeneration;
    setCheck(TypedCheck::none, AdbCheck());
}

QCoro::Task<> AdbSetup::runCheck(QString typed, int generation)
{
    QPointer<AdbSetup> self(this);
    setCheck(TypedCheck::checking, AdbCheck());
    // Keeps the finder alive over the wait even if this object is destroyed meanwhile.
    const std::shared_ptr<AdbFinder> finder = m_finder;
    const AdbCheck checked = co_await finder->check(typed);
    // The pointer is tested first, because the counter is a member of the object that may be gone.
    if (!self || generation != m_checkGeneration)
        co_return;
    setCheck(checked.executable.isEmpty() ? TypedCheck::noAdb
             : checked.run.runs           ? TypedCheck::usable
                                          : TypedCheck::doesNotRun,
             checked);
}

void AdbSetup::setCheck(TypedCheck state, AdbCheck checked)
{
    // Repeating the same state and result emits nothing, so clearing twice signals at most once.
    if (state == m_checkState && checked.executable == m_checked.executable && checked.run == m_checked.run)
        return;
    m_checkState = state;
    m_checked = std::move(checked);
    Q_EMIT checkChanged();
}

void AdbSetup::chooseChecked()
{
    if (m_checkState != TypedCheck::usable)
        return;
    async::runDetached(choose(m_checked.executable), "choosing adb", lcAdbSetup);
}

QCoro::Task<> AdbSetup::choose(QString executable)
{
    if (!m_finder)
        co_return;
    QPointer<AdbSetup> self(this);
    // In force before the save: the choice holds for this run even when the file cannot be written.
    m_finder->setChosen(executable);
    // Comes after setChosen(), so the device list is asked for with the new choice in force.
    if (m_restart)
        m_restart();
    if (m_onChosen) {
        try {
            co_await m_onChosen(executable);
        } catch (...) {
            qCDebug(lcAdbSetup) << "The choice of adb was not saved";
        }
    }
}
