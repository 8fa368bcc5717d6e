#pragma once

#include "adb/adbfinder.h"
#include "l10n/messagekey.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// Which adb the page's server runs, for the screen: the one found and where it came from, its version,
// the places looked at when there is none, and the user's choice of another (checked first: it must
// be there and run). Without a finder (a scripted bridge) it knows nothing and offers nothing.
class AdbSetup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root makes the one.")
    // A search has been made: the server has been started (or tried) once.
    Q_PROPERTY(bool known READ known NOTIFY lookupChanged)
    Q_PROPERTY(bool usable READ usable NOTIFY lookupChanged)
    // An adb was found, but it did not run or did not answer in time.
    Q_PROPERTY(bool doesNotRun READ doesNotRun NOTIFY lookupChanged)
    // The adb found (usable or not), "" when none.
    Q_PROPERTY(QString executable READ executable NOTIFY lookupChanged)
    // The message that says where it came from (Message.Key.adbFromPath); any while none was found.
    Q_PROPERTY(message::Key sourceKey READ sourceKey NOTIFY lookupChanged)
    // "35.0.2", "" when unknown.
    Q_PROPERTY(QString version READ version NOTIFY lookupChanged)
    Q_PROPERTY(QStringList lookedAt READ lookedAt NOTIFY lookupChanged)
    Q_PROPERTY(bool canChoose READ canChoose CONSTANT)
    Q_PROPERTY(QUrl downloadUrl READ downloadUrl CONSTANT)
    // The check of what the user typed (AdbSetup.TypedCheck.usable in QML).
    Q_PROPERTY(TypedCheck checkState READ checkState NOTIFY checkChanged)
    Q_PROPERTY(QString checkedExecutable READ checkedExecutable NOTIFY checkChanged)
    Q_PROPERTY(QString checkedVersion READ checkedVersion NOTIFY checkChanged)

public:
    enum class TypedCheck {
        // Nothing typed, or the dialog closed.
        none,
        checking,
        // No adb at the path typed, nor in the folder typed.
        noAdb,
        // An adb, but it did not run or did not answer in time.
        doesNotRun,
        usable,
    };
    Q_ENUM(TypedCheck)

    // Where Android's Platform-Tools are offered for download.
    static QUrl platformToolsUrl()
    {
        return QUrl(QStringLiteral("https://developer.android.com/tools/releases/platform-tools"));
    }

    explicit AdbSetup(QObject *parent = nullptr);

    // `onChosen` saves the choice (none: forgotten); `restart` asks for the device list again, which
    // starts the server from the adb chosen.
    void attach(std::shared_ptr<AdbFinder> finder,
                std::function<QCoro::Task<>(std::optional<QString>)> onChosen, std::function<void()> restart);

    bool known() const { return m_finder && m_finder->hasLooked(); }
    bool usable() const;
    bool doesNotRun() const;
    QString executable() const;
    MessageKey sourceKey() const;
    QString version() const;
    QStringList lookedAt() const;
    bool canChoose() const { return true; }
    static QUrl downloadUrl() { return platformToolsUrl(); }
    TypedCheck checkState() const { return m_checkState; }
    QString checkedExecutable() const { return m_checked.executable; }
    QString checkedVersion() const { return m_checked.run.version.value_or(QString()); }

    // Checks a typed path; a later call supersedes one still running.
    Q_INVOKABLE void check(const QString &typed);
    // Forgets the check (the dialog closed).
    Q_INVOKABLE void clearCheck();
    // Makes the adb last checked the choice, when it runs: saved, and used from the next server start,
    // which is asked for at once.
    Q_INVOKABLE void chooseChecked();
    // The same for an executable already checked by the caller.
    QCoro::Task<> choose(QString executable);

Q_SIGNALS:
    void lookupChanged();
    void checkChanged();

private:
    QCoro::Task<> runCheck(QString typed, int generation);
    void setCheck(TypedCheck state, AdbCheck checked);

    std::shared_ptr<AdbFinder> m_finder;
    std::function<QCoro::Task<>(std::optional<QString>)> m_onChosen;
    std::function<void()> m_restart;
    TypedCheck m_checkState = TypedCheck::none;
    AdbCheck m_checked;
    int m_checkGeneration = 0;
};
