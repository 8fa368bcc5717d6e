#include "preferencesstore.h"

#include "logging.h"
#include "preferencesfailure.h"
#include "preferencesfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The members of the file, or nothing when it is not valid JSON. Empty content and any value other
// than an object count as no members.
std::optional<QJsonObject> parseMembers(const QByteArray &content)
{
    if (content.isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error == QJsonParseError::NoError)
        return document.isObject() ? document.object() : QJsonObject();
    // Qt's parser takes only an object or an array at the top, yet `"de"` or `42` are valid JSON too.
    // Inside an array they parse; invalid text still fails or does not make exactly one element.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + content + ']', &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return QJsonObject();
    return std::nullopt;
}

// The content of the file at `path` when it is a regular file of at most maxFileSize bytes. Whatever
// else sits at the path must neither hold up the start nor fill the memory: a named pipe blocks an
// ordinary open until a writer comes, a link to /dev/zero never ends. So the type is checked on the file
// that was opened, not on the path, which may be swapped between the two.
std::optional<QByteArray> readRegularFile(const QString &path)
{
    QFile file;
#ifdef Q_OS_WIN
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK)
        return std::nullopt;
#else
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
#endif
    // One byte past the limit tells a file that is too large, even one that grows while it is read.
    const QByteArray content = file.read(PreferencesStore::maxFileSize + 1);
    if (file.error() != QFileDevice::NoError || content.size() > PreferencesStore::maxFileSize)
        return std::nullopt;
    return content;
}

} // namespace

QString PreferencesStore::defaultFilePath()
{
    const QString folder = preferencesFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + fileName.toString();
}

PreferencesStore::PreferencesStore(QString filePath)
    : m_filePath(std::move(filePath))
{}

QCoro::Task<std::optional<QString>> PreferencesStore::string(QString key)
{
    load();
    const QJsonValue value = m_object.value(key);
    co_return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QCoro::Task<> PreferencesStore::setString(QString key, QString value)
{
    save(key, value);
    co_return;
}

QCoro::Task<> PreferencesStore::remove(QString key)
{
    save(key, std::nullopt);
    co_return;
}

QCoro::Task<std::optional<QString>> PreferencesStore::languageTag()
{
    co_return co_await string(languageTagKey.toString());
}

QCoro::Task<> PreferencesStore::saveLanguageTag(std::optional<QString> tag)
{
    save(languageTagKey.toString(), tag);
    co_return;
}

QCoro::Task<std::optional<QString>> PreferencesStore::adbExecutable()
{
    co_return co_await string(adbExecutableKey.toString());
}

QCoro::Task<> PreferencesStore::saveAdbExecutable(std::optional<QString> executable)
{
    save(adbExecutableKey.toString(), executable);
    co_return;
}

void PreferencesStore::load()
{
    if (m_state != State::unread)
        return;
    if (m_filePath.isEmpty()) {
        m_state = State::nowhere;
        return;
    }
    removeStaleTemporaries();
    // Until the content is known to be ours to rewrite, the file is left alone.
    m_state = State::untouchable;
    if (!QFile::exists(m_filePath)) {
        m_state = State::usable;
        return;
    }
    const std::optional<QByteArray> content = readRegularFile(m_filePath);
    if (!content)
        return;
    if (std::optional<QJsonObject> members = parseMembers(*content)) {
        m_object = std::move(*members);
        m_state = State::usable;
    }
}

void PreferencesStore::save(const QString &key, const std::optional<QString> &value)
{
    load();
    switch (m_state) {
    case State::nowhere:
        return;
    case State::untouchable:
        throw PreferencesFailure(
            "the preferences file is not valid JSON or cannot be read; it is kept as it is");
    case State::unread:
    case State::usable:
        break;
    }

    if (value)
        m_object.insert(key, *value);
    else
        m_object.remove(key);

    QString error;
    if (!writeFile(QJsonDocument(m_object).toJson(QJsonDocument::Compact), &error)) {
        qCWarning(lcPreferences).noquote()
            << "Could not save the preferences to" << m_filePath << "-" << error;
        throw PreferencesFailure("could not save the preferences: " + error.toStdString());
    }
}

void PreferencesStore::removeStaleTemporaries() const
{
    // A save killed between linking its complete temporary file and renaming it over the old one
    // leaves "preferences.json.XXXXXX" behind (X: six letters or digits, as the save file names them).
    const QFileInfo info(m_filePath);
    const QString prefix = info.fileName() + u'.';
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QStringView suffix = QStringView(name).sliced(prefix.size());
        const bool ours = suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
                              return c.unicode() < 128 && c.isLetterOrNumber();
                          });
        if (ours && !QFile::remove(folder.filePath(name)))
            qCWarning(lcPreferences).noquote()
                << "Could not remove the stale temporary file" << folder.filePath(name);
    }
}

bool PreferencesStore::writeFile(const QByteArray &content, QString *error) const
{
#ifndef Q_OS_WIN
    // On Windows the folder lookup has made the folder already, under its own length rule.
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = u"cannot create the folder "_s + folder;
        return false;
    }
#endif
    // A temporary file beside the old one, renamed over it once complete: killed or out of disk
    // space half-way, the old file stays whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // A small write only fills Qt's buffer, and Qt 6.4's commit() renames the temporary file over the
    // old one even when writing that buffer out failed: on a full disk the file would end up empty
    // and the save would report success. So the buffer is written out, and checked, first.
    if (file.write(content) != content.size() || !file.flush()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
