#pragma once

#include "adblocator.h"
#include "adbversion.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The outcome of the last search for the server's adb.
struct AdbLookup
{
    AdbLocation location;
    // What `adb version` told of the adb found; none until it has been run.
    std::optional<AdbVersion> run;

    bool usable() const { return location.found && run && run->runs; }
};

// What a path typed by the user names.
struct AdbCheck
{
    // The adb the path names: the file itself, or the adb inside the folder (or inside the folder's
    // platform-tools/). Empty when there is none.
    QString executable;
    AdbVersion run;
};

// Which adb the private server runs: the user's choice, else the first found by locateAdb(), looked
// for again at every start so that an adb installed (or chosen) meanwhile is found without a restart.
class AdbFinder : public QObject
{
    Q_OBJECT

public:
    // The places searched besides the chosen adb; the program's own unless a test gives others.
    using Places = std::function<AdbSearch(QString chosen)>;

    explicit AdbFinder(QString chosen = QString(), Places places = &AdbSearch::forThisProgram,
                       QObject *parent = nullptr);

    QString chosen() const { return m_chosen; }
    // Takes effect at the next start of the server; empty forgets the choice.
    void setChosen(const QString &executable);

    // Where adb is now, without running it.
    AdbLocation locate() const { return locateAdb(m_places(m_chosen)); }
    // The adb to start the server from, run once for its version. Throws AdbFailure(missingAdb) when
    // none is found or the one found does not run; lookup() then says which.
    QCoro::Task<QString> find();
    const AdbLookup &lookup() const { return m_lookup; }
    // Whether find() has run: lookup() holds its outcome.
    bool hasLooked() const { return m_looked; }

    // What the user typed or pasted (quotes around it allowed), and whether that adb runs.
    QCoro::Task<AdbCheck> check(QString typed) const;

Q_SIGNALS:
    void chosenChanged();
    void lookupChanged();

private:
    QString m_chosen;
    const Places m_places;
    AdbLookup m_lookup;
    bool m_looked = false;
};
