/*
 * Picks the per-user folder by platform; the Windows branch also tries to create it, while
 * elsewhere PreferencesStore::writeFile() does so before saving.
 */
#include "preferencesfolder.h"

#include <QDir>

#ifdef Q_OS_WIN
#include "win32/appdatafolder.h"
#endif

using namespace Qt::StringLiterals;

QString preferencesFolder()
{
#ifdef Q_OS_WIN
    const std::optional<std::wstring> folder = win32::appDataFolder();
    // A failed lookup becomes an empty path, with which the store keeps nothing.
    return folder ? QDir::fromNativeSeparators(QString::fromStdWString(*folder)) : QString();
#else
    // freedesktop.org's base directory rules: a relative value is invalid and is ignored.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.local/share"_s;
    return QDir::cleanPath(base + u"/com.quenby/Pelmora"_s);
#endif
}
