// Renders the help panel to PNG files for people to look at: light and dark, left to right (English)
// and right to left (Arabic), with the store card after a failed open, and the QR-code dialog.
//   help_links_gallery <output folder>
// Run under Xvfb (tools/help-links-gallery.sh): the offscreen platform drops Material's shading.
#include "helplinksfixture.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
bool save(const QImage &image, const QString &path)
{
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    HelpLinksFixture::prepare();
    // Nothing hovered.
    QCursor::setPos(0, 0);

    bool ok = true;
    for (const QString &tag : {u"en"_s, u"ar"_s}) {
        for (const bool dark : {false, true}) {
            const QString name = tag + (dark ? u"-dark"_s : u"-light"_s);
            HelpLinksFixture fixture(tag, dark, QSize(440, 760));
            fixture.opener->answer = ScriptedUrlOpener::Answer::notOpened;
            fixture.click(fixture.find(u"open-link"_s, fixture.storeCard()));
            QCursor::setPos(0, 0);
            QTest::qWait(300);
            fixture.window.resize(440, int(fixture.panel()->height()) + 32);
            QTest::qWait(300);
            ok = save(fixture.window.grabWindow(), out.filePath(u"help-links-%1.png"_s.arg(name))) && ok;

            fixture.window.resize(440, 600);
            fixture.click(fixture.find(u"show-qr-code"_s, fixture.guideCard()));
            if (!QTest::qWaitFor([&] { return fixture.dialog() && fixture.dialog()->property("opened").toBool(); })) {
                std::fprintf(stderr, "the dialog did not open\n");
                return 1;
            }
            fixture.click(fixture.find(u"dialog-copy"_s));
            QCursor::setPos(0, 0);
            QTest::qWait(300);
            ok = save(fixture.window.grabWindow(), out.filePath(u"help-links-dialog-%1.png"_s.arg(name))) && ok;
        }
    }
    // The dialog in a window too low for the whole of it: the code fits the body, which scrolls.
    {
        HelpLinksFixture fixture(u"en"_s, false, QSize(600, 220));
        fixture.click(fixture.find(u"show-qr-code"_s, fixture.guideCard()));
        if (!QTest::qWaitFor([&] { return fixture.dialog() && fixture.dialog()->property("opened").toBool(); })) {
            std::fprintf(stderr, "the dialog did not open\n");
            return 1;
        }
        QCursor::setPos(0, 0);
        QTest::qWait(300);
        ok = save(fixture.window.grabWindow(), out.filePath(u"help-links-dialog-short.png"_s)) && ok;
    }
    return ok ? 0 : 1;
}
