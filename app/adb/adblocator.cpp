#include "adblocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>

using namespace Qt::StringLiterals;

namespace {

// Only absolute folders: a relative entry (an empty one in PATH means the current folder) would make
// the adb found depend on where Pelmora was started from.
bool usableFolder(const QString &folder)
{
    return !folder.isEmpty() && QDir::isAbsolutePath(folder);
}

QString joined(const QString &folder, const QString &relative, bool windows)
{
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder) + u'/' + relative);
    return windows ? QDir::toNativeSeparators(path) : path;
}

} // namespace

const char *adbSourceName(AdbSource source)
{
    return QMetaEnum::fromType<AdbSource>().valueToKey(int(source));
}

AdbSearch AdbSearch::forThisProgram(QString chosen)
{
    AdbSearch search;
    search.chosen = std::move(chosen);
    // applicationDirPath() has links resolved already.
    search.programFolder = QCoreApplication::applicationDirPath();
    search.environment = QProcessEnvironment::systemEnvironment();
    search.homeFolder = QDir::homePath();
#ifdef Q_OS_WIN
    search.windows = true;
#endif
    return search;
}

QString adbFileName(bool windows)
{
    return windows ? u"adb.exe"_s : u"adb"_s;
}

bool isAdbExecutable(const QString &executable, bool windows)
{
    const QFileInfo info(executable);
    if (!info.isFile())
        return false;
    return !windows || QFileInfo(info.dir().filePath(u"AdbWinApi.dll"_s)).isFile();
}

AdbLocation locateAdb(const AdbSearch &search)
{
    const QString name = adbFileName(search.windows);
    QList<AdbCandidate> candidates;
    if (usableFolder(search.chosen))
        candidates.append({joined(search.chosen, QString(), search.windows), AdbSource::chosen});
    if (usableFolder(search.programFolder))
        candidates.append(
            {joined(search.programFolder, u"adb/"_s + name, search.windows), AdbSource::besideProgram});
    const std::pair<QString, AdbSource> sdkVariables[] = {{u"ANDROID_HOME"_s, AdbSource::androidHome},
                                                          {u"ANDROID_SDK_ROOT"_s, AdbSource::androidSdkRoot}};
    for (const auto &[variable, source] : sdkVariables) {
        const QString sdk = search.environment.value(variable);
        if (usableFolder(sdk))
            candidates.append({joined(sdk, u"platform-tools/"_s + name, search.windows), source});
    }
    const QString defaultSdk = search.windows
                                   ? search.environment.value(u"LOCALAPPDATA"_s) + u"/Android/Sdk"_s
                                   : search.homeFolder + u"/Android/Sdk"_s;
    if (usableFolder(search.windows ? search.environment.value(u"LOCALAPPDATA"_s) : search.homeFolder))
        candidates.append(
            {joined(defaultSdk, u"platform-tools/"_s + name, search.windows), AdbSource::sdkDefault});
    const QStringList pathFolders =
        search.environment.value(u"PATH"_s).split(search.windows ? u';' : u':', Qt::SkipEmptyParts);
    for (QString folder : pathFolders) {
        // Windows allows quotes around an entry that holds the separator.
        if (search.windows && folder.size() > 1 && folder.startsWith(u'"') && folder.endsWith(u'"'))
            folder = folder.sliced(1, folder.size() - 2);
        if (usableFolder(folder))
            candidates.append({joined(folder, name, search.windows), AdbSource::path});
    }

    AdbLocation location;
    for (const AdbCandidate &candidate : candidates) {
        // The same file twice (PATH naming the SDK's folder) is listed once.
        if (location.lookedAt.contains(candidate.executable))
            continue;
        location.lookedAt.append(candidate.executable);
        if (isAdbExecutable(candidate.executable, search.windows)) {
            location.found = candidate;
            break;
        }
    }
    return location;
}
