/*
 * Runs the adb lookup once and reports what the finder then holds, either as one JSON document or
 * as plain lines, ending with exit code 0 or 3. A failure thrown by the lookup only marks adb as
 * unusable; the details come from the lookup result read afterwards, so a path can be shown even
 * for an adb that does not run.
 */
#include "adbreport.h"

#include "adb/adbfailure.h"
#include "adb/adbfinder.h"
#include "console.h"
#include "l10n/messagetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QCoro::Task<int> reportAdb(AdbFinder &finder, bool json, Console &console, const MessageText &messages)
{
    bool usable = true;
    try {
        co_await finder.find();
    } catch (const AdbFailure &) {
        usable = false;
    }
    const AdbLookup &lookup = finder.lookup();
    const std::optional<AdbCandidate> &found = lookup.location.found;
    const std::optional<QString> version = lookup.run ? lookup.run->version : std::nullopt;

    if (json) {
        // Names and paths as they are; the source is one of the fixed names scripts match on.
        QJsonObject document{
            {u"path"_s, found ? QJsonValue(found->executable) : QJsonValue(QJsonValue::Null)},
            {u"version"_s, version ? QJsonValue(*version) : QJsonValue(QJsonValue::Null)},
            {u"source"_s, found ? QJsonValue(QString::fromLatin1(adbSourceName(found->source)))
                                : QJsonValue(QJsonValue::Null)},
            {u"runs"_s, usable},
        };
        // With JSON the advice goes into the document on standard output, and nothing is written
        // to standard error.
        if (!usable) {
            document.insert(u"lookedAt"_s, QJsonArray::fromStringList(lookup.location.lookedAt));
            document.insert(u"message"_s,
                            messages.text(found ? MessageKey::adbDoesNotRun : MessageKey::missingAdb));
        }
        console.out(QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented)));
        co_return usable ? 0 : 3;
    }

    if (found) {
        // One arg() call fills all three places, so a path that itself contains "%2" stays as it
        // is.
        console.out(u"path     %1\nversion  %2\nsource   %3\n"_s.arg(
            found->executable, version.value_or(u"unknown"_s),
            QString::fromLatin1(adbSourceName(found->source))));
    }
    if (usable)
        co_return 0;
    QString advice = messages.text(found ? MessageKey::adbDoesNotRun : MessageKey::missingAdb) + u'\n';
    // Plain output lists the places only when nothing was found; the JSON document has them on
    // either failure.
    if (!found) {
        advice += messages.text(MessageKey::adbLookedIn) + u'\n';
        for (const QString &place : lookup.location.lookedAt)
            advice += u"  "_s + place + u'\n';
    }
    console.error(advice);
    co_return 3;
}
