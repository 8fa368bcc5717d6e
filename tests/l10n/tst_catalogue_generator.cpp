// Runs the catalogue generator on broken resource files: each must stop the build with a message that
// names the file and the problem, so a translator can fix it without reading generated code.

#include "translationfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Edit = std::function<void(QJsonObject &)>;

struct Run
{
    int exitCode = -1;
    QString errors;
};

// Writes en.json and the given files (name → content) into a fresh folder and runs the generator on it.
Run generate(const QMap<QString, QByteArray> &files)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"translations"_s);
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(u"translations/"_s + name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        file.write(content);
    };
    write(u"en.json"_s, QJsonDocument(readTranslationFile(u"en"_s)).toJson());
    for (auto it = files.begin(); it != files.end(); ++it)
        write(it.key(), it.value());
    QProcess process;
    process.start(QStringLiteral(PELMORA_L10N_GEN),
                  QStringList{dir.filePath(u"translations"_s), dir.filePath(u"out"_s)} + supportedTags());
    if (!process.waitForFinished(30000))
        qFatal("the generator did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QByteArray edited(const Edit &edit)
{
    QJsonObject object = readTranslationFile(u"en"_s);
    edit(object);
    return QJsonDocument(object).toJson();
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestCatalogueGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void malformedFileFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing key") << u"de.json"_s << Edit([](QJsonObject &o) { o.remove(u"retry"_s); })
                                     << u"de.json: missing key \"retry\""_s;
        QTest::newRow("unknown key") << u"de.json"_s
                                     << Edit([](QJsonObject &o) { o.insert(u"retyr"_s, u"x"_s); })
                                     << u"de.json: unknown key \"retyr\""_s;
        QTest::newRow("missing labels")
            << u"de.json"_s << Edit([](QJsonObject &o) { o.remove(u"@textSelection"_s); })
            << u"de.json: missing key \"@textSelection\""_s;
        QTest::newRow("empty text") << u"de.json"_s
                                    << Edit([](QJsonObject &o) { o.insert(u"ready"_s, u" "_s); })
                                    << u"de.json: ready: must be a non-empty string"_s;
        QTest::newRow("number for a text")
            << u"de.json"_s << Edit([](QJsonObject &o) { o.insert(u"ready"_s, 5); })
            << u"de.json: ready: must be a non-empty string"_s;
        QTest::newRow("placeholder missing") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(u"batchProgress"_s, u"{finished} fertig"_s);
        }) << u"de.json: batchProgress: placeholder {total} is missing"_s;
        QTest::newRow("placeholder misspelt") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(u"batchProgress"_s, u"{finished} von {totl}"_s);
        }) << u"de.json: batchProgress: unknown placeholder {totl} (expected {finished}, {total})"_s;
        QTest::newRow("placeholder twice") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(u"deviceSelection"_s, u"{deviceName} {deviceName}"_s);
        }) << u"de.json: deviceSelection: placeholder {deviceName} appears more than once"_s;
        QTest::newRow("placeholder in a plain text")
            << u"de.json"_s << Edit([](QJsonObject &o) { o.insert(u"ready"_s, u"{count} bereit"_s); })
            << u"de.json: ready: placeholder {count} in a text that takes no parameters"_s;
        QTest::newRow("stray brace") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(u"linkQrCode"_s, u"QR {linkTitle} }"_s);
        }) << u"de.json: linkQrCode: \"}\" without a matching \"{\""_s;
        QTest::newRow("plural as a string") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(u"selectionCount"_s, u"{count} Geräte"_s);
        }) << u"de.json: selectionCount: must be an object of plural forms"_s;
        QTest::newRow("plural without zero") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(u"selectionCount"_s, QJsonObject{{u"other"_s, u"{count} Geräte"_s}});
        }) << u"de.json: selectionCount: the \"zero\" form is required"_s;
        QTest::newRow("plural other without count") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(u"selectionCount"_s, QJsonObject{{u"zero"_s, u"Keine"_s}, {u"other"_s, u"Geräte"_s}});
        }) << u"de.json: selectionCount.other: placeholder {count} is missing"_s;
        QTest::newRow("plural zero with count") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(u"selectionCount"_s,
                     QJsonObject{{u"zero"_s, u"{count}"_s}, {u"other"_s, u"{count} Geräte"_s}});
        }) << u"de.json: selectionCount.zero: placeholder {count} in a text that takes no parameters"_s;
        QTest::newRow("unknown plural form") << u"de.json"_s << Edit([](QJsonObject &o) {
            o.insert(
                u"selectionCount"_s,
                QJsonObject{{u"zero"_s, u"Keine"_s}, {u"several"_s, u"x"_s}, {u"other"_s, u"{count}"_s}});
        }) << u"de.json: selectionCount.several: unknown plural form"_s;
        QTest::newRow("label missing") << u"de.json"_s << Edit([](QJsonObject &o) {
            QJsonObject labels = o.value(u"@textSelection"_s).toObject();
            labels.remove(u"lookUp"_s);
            o.insert(u"@textSelection"_s, labels);
        }) << u"de.json: @textSelection.lookUp: missing"_s;
        QTest::newRow("control character")
            << u"de.json"_s << Edit([](QJsonObject &o) { o.insert(u"ready"_s, u"Be\nreit"_s); })
            << u"de.json: ready: control character U+000a"_s;
        QTest::newRow("regional unknown key") << u"es-US.json"_s << Edit([](QJsonObject &o) {
            o = QJsonObject{{u"retyr"_s, u"x"_s}};
        }) << u"es-US.json: unknown key \"retyr\""_s;
    }
    void malformedFileFails()
    {
        QFETCH(QString, file);
        QFETCH(Edit, edit);
        QFETCH(QString, message);
        const Run run = generate({{file, edited(edit)}});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"no catalogue was generated"_s), qPrintable(run.errors));
    }

    void invalidJsonFails()
    {
        const Run run = generate({{u"fr.json"_s, "{\"appTitle\": \"x\","}, {u"nb.json"_s, "[]"}});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(u"fr.json: not valid JSON at byte"_s), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"nb.json: the top level must be one JSON object"_s),
                 qPrintable(run.errors));
    }

    // Translations arrive one by one: a missing file is a warning, and English stands in.
    void missingFilesOnlyWarn()
    {
        const Run run = generate({{u"de.json"_s, edited([](QJsonObject &) {})}});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(u"warning: no resource file yet for af, am,"_s), qPrintable(run.errors));
        QVERIFY(!run.errors.contains(u" de,"_s));
    }
};

QTEST_APPLESS_MAIN(TestCatalogueGenerator)
#include "tst_catalogue_generator.moc"
