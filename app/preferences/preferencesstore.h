#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

// The per-user preferences: string values in a small JSON file, one object written compactly. One
// store per run: the file is read at the first access and kept in memory; every save changes that
// copy, then rewrites the whole file, leaving members it does not know alone.
//
// The file work is tiny and done inside the call, so a task has finished when the call returns and
// saves reach the disk strictly in the order they were made. A save that does not reach the disk
// throws PreferencesFailure when awaited.
//
// At the first access the store also removes temporary files that a save killed half-way left beside
// the file ("preferences.json.XXXXXX").
//
// A file that is not valid JSON, cannot be read, is not a regular file (a link to a device, a named
// pipe, a folder) or is larger than maxFileSize is never overwritten: it reads as empty and every save
// fails without a word. When the folder is unknown (an empty path), reads find nothing and saves
// have no effect.
class PreferencesStore
{
public:
    // The name of the file inside the preferences folder. Fixed once: changing it would lose every
    // user's saved choices.
    static constexpr QStringView fileName = u"preferences.json";
    // The file holds a few short strings, well under a kilobyte. Anything past this size is not ours
    // to read: it would be held in memory, several times over as a JSON document, for the whole run.
    static constexpr qint64 maxFileSize = 1024 * 1024;
    // The member that holds the chosen UI language tag.
    static constexpr QStringView languageTagKey = u"languageTag";
    // The member that holds the full path of the adb executable the user chose.
    static constexpr QStringView adbExecutableKey = u"adbExecutable";

    // <preferences folder>/preferences.json, or empty when the folder cannot be determined.
    static QString defaultFilePath();

    explicit PreferencesStore(QString filePath = defaultFilePath());
    Q_DISABLE_COPY_MOVE(PreferencesStore)

    QString filePath() const { return m_filePath; }

    // None when the member is missing or not a string, and whenever the file is unusable.
    QCoro::Task<std::optional<QString>> string(QString key);
    QCoro::Task<> setString(QString key, QString value);
    // Rewrites the file even when the member was not there.
    QCoro::Task<> remove(QString key);

    // The saved UI language: a tag stores it, none removes it.
    QCoro::Task<std::optional<QString>> languageTag();
    QCoro::Task<> saveLanguageTag(std::optional<QString> tag);

    // The chosen adb: a path stores it, none removes it.
    QCoro::Task<std::optional<QString>> adbExecutable();
    QCoro::Task<> saveAdbExecutable(std::optional<QString> executable);

private:
    enum class State { unread, usable, untouchable, nowhere };

    void load();
    void removeStaleTemporaries() const;
    void save(const QString &key, const std::optional<QString> &value);
    bool writeFile(const QByteArray &content, QString *error) const;

    QString m_filePath;
    State m_state = State::unread;
    QJsonObject m_object;
};
