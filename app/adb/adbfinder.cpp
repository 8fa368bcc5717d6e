#include "adbfinder.h"

#include "adbfailure.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

AdbFinder::AdbFinder(QString chosen, Places places, QObject *parent)
    : QObject(parent)
    , m_chosen(std::move(chosen))
    , m_places(std::move(places))
{}

void AdbFinder::setChosen(const QString &executable)
{
    if (executable == m_chosen)
        return;
    m_chosen = executable;
    Q_EMIT chosenChanged();
}

QCoro::Task<QString> AdbFinder::find()
{
    QPointer<AdbFinder> self(this);
    AdbLookup lookup{locate(), std::nullopt};
    if (lookup.location.found) {
        const QString executable = lookup.location.found->executable;
        const AdbVersion run = co_await readAdbVersion(executable);
        if (!self)
            throw AdbFailure(AdbIssue::serverUnavailable);
        lookup.run = run;
    }
    const bool changed = lookup.location.lookedAt != m_lookup.location.lookedAt ||
                         lookup.location.found != m_lookup.location.found || lookup.run != m_lookup.run;
    m_lookup = lookup;
    m_looked = true;
    if (changed)
        Q_EMIT lookupChanged();
    if (!m_lookup.usable())
        throw AdbFailure(AdbIssue::missingAdb);
    // A copy: QCoro 0.8 moves from any non-const lvalue given to co_return, members included.
    co_return QString(m_lookup.location.found->executable);
}

QCoro::Task<AdbCheck> AdbFinder::check(QString typed) const
{
    const bool windows = m_places(QString()).windows;
    QString path = typed.trimmed();
    // Windows' "Copy as path" puts the path in quotes.
    if (path.size() > 1 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.sliced(1, path.size() - 2);
    AdbCheck result;
    if (path.isEmpty() || QDir::isRelativePath(path))
        co_return result;
    const QString name = adbFileName(windows);
    const QFileInfo info(path);
    QStringList candidates;
    if (info.isDir())
        candidates = {QDir(path).filePath(name), QDir(path).filePath(u"platform-tools/"_s + name)};
    else
        candidates = {path};
    for (const QString &candidate : candidates) {
        if (isAdbExecutable(candidate, windows)) {
            result.executable = QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
            if (windows)
                result.executable = QDir::toNativeSeparators(result.executable);
            break;
        }
    }
    if (result.executable.isEmpty())
        co_return result;
    const QString executable = result.executable;
    result.run = co_await readAdbVersion(executable);
    co_return result;
}
