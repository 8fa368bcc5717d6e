#include "help_links/guideiconpainter.h"
#include "helplinksfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QImage grab(HelpLinksFixture &fixture, QQuickItem *item)
{
    const QImage window = fixture.window.grabWindow();
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return window.copy(rect.toAlignedRect()).convertToFormat(QImage::Format_ARGB32);
}

// Colours differ by at most `tolerance` in every channel.
bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}
} // namespace

// What the panel draws: the QR codes as a phone reads them, and the guide icon's shapes.
class TestHelpLinkPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        HelpLinksFixture::prepare();
        if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty())
            QSKIP("zbarimg (package zbar-tools) is needed to read the codes");
    }

    // The code the dialog shows at side 224 reads back as exactly what its copy button copies.
    void codesDecodeToTheCopiedText_data()
    {
        QTest::addColumn<QString>("card");
        QTest::newRow("guide") << u"usb-debugging-guide-card"_s;
        QTest::newRow("store") << u"corvetta-store-card"_s;
    }
    void codesDecodeToTheCopiedText()
    {
        QFETCH(QString, card);
        HelpLinksFixture fixture;
        fixture.click(fixture.find(u"show-qr-code"_s, fixture.find(card)));
        QTRY_VERIFY(fixture.dialog() && fixture.dialog()->property("opened").toBool());
        QQuickItem *code = fixture.find(u"qr-code"_s);
        QCOMPARE(code->size(), QSizeF(224, 224));
        const QImage image = grab(fixture, code);
        QCOMPARE(image.size(), QSize(224, 224));

        // Crisp: black or white and nothing between (the popup's layer may round black to 1/255), and a
        // white quiet margin of 0.12 x 224 all round.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const bool white = near(pixel, 0xFFFFFFFF, 2);
                QVERIFY2(white || near(pixel, 0xFF000000, 2), qPrintable(u"%1,%2"_s.arg(x).arg(y)));
                const bool inMargin = x < 26 || y < 26 || x >= 224 - 26 || y >= 224 - 26;
                if (inMargin)
                    QVERIFY2(white, qPrintable(u"%1,%2"_s.arg(x).arg(y)));
            }
        }

        QTemporaryDir dir;
        const QString file = dir.filePath(u"code.png"_s);
        QVERIFY(image.save(file));
        QProcess zbarimg;
        zbarimg.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, file});
        QVERIFY(zbarimg.waitForFinished(10000));
        QCOMPARE(zbarimg.exitCode(), 0);
        // zbarimg ends the text with a line feed.
        const QString decoded = QString::fromUtf8(zbarimg.readAllStandardOutput()).chopped(1);

        QGuiApplication::clipboard()->clear();
        fixture.click(fixture.find(u"dialog-copy"_s));
        QCOMPARE(decoded, QGuiApplication::clipboard()->text());
        QCOMPARE(decoded, fixture.find(u"dialog-link"_s)->property("linkText").toString());
    }

    // Beyond version 40 at level M: an empty white square instead of a code.
    void tooLongForACode()
    {
        HelpLinksFixture fixture;
        auto code = createItem(fixture, "import Pelmora.HelpLinks\nQrCodeItem { width: 224; height: 224 }\n");
        code->setProperty("text", QString(3000, u'x'));
        QCOMPARE(code->property("moduleCount").toInt(), 0);
        const QImage image = grab(fixture, code.get());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y) | 0xFF000000, 0xFFFFFFFFu);
        }
        // 2,331 bytes is what version 40 holds at level M; the smallest version is chosen below that.
        code->setProperty("text", QString(2331, u'x'));
        QCOMPARE(code->property("moduleCount").toInt(), 177);
        code->setProperty("text", u"https://help.quenby.com"_s);
        QCOMPARE(code->property("moduleCount").toInt(), 25);
    }

    // The book and its ribbon at 32 and 128 pixels: each shape's colour inside it, the box's colour in
    // the gap between the pages and around the shapes, nothing outside the rounded corners.
    void guideIcon_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("32 light") << 32 << false;
        QTest::newRow("32 dark") << 32 << true;
        QTest::newRow("128 light") << 128 << false;
        QTest::newRow("128 dark") << 128 << true;
    }
    void guideIcon()
    {
        QFETCH(int, size);
        QFETCH(bool, dark);
        HelpLinksFixture fixture(u"en"_s, dark);
        fixture.panel()->setVisible(false);
        fixture.window.setColor(QColor::fromRgba(0xFFFF00FF));
        auto icon = createItem(fixture, "import Pelmora.HelpLinks\nGuideIconPainter {}\n");
        QCOMPARE(icon->size(), QSizeF(32, 32));
        icon->setSize(QSizeF(size, size));
        icon->setProperty("dark", dark);
        const QImage image = grab(fixture, icon.get());
        QCOMPARE(image.size(), QSize(size, size));

        const QRgb box = GuideIconPainter::boxColor(dark).rgba();
        // A point in the icon's 32-unit box: the pixel whose square holds it.
        const auto at = [&](qreal x, qreal y) { return image.pixel(int(x * size / 32), int(y * size / 32)); };
        const struct {
            const char *what;
            qreal x, y;
            QRgb colour;
        } samples[] = {
            {"left page", 10.2, 15.5, 0xFF4C82E8},
            {"left page, top edge", 7.2, 9.5, 0xFF4C82E8},
            {"left page, bottom curve", 14.2, 21.8, 0xFF4C82E8},
            {"right page", 18.2, 18.2, 0xFF24AA9C},
            {"right page, below the notch", 23.2, 16.2, 0xFF24AA9C},
            {"right page, bottom curve", 17.2, 22.2, 0xFF24AA9C},
            {"ribbon", 22.2, 11.2, 0xFFFFD269},
            {"ribbon, one side of the notch", 24.2, 14.8, 0xFFFFD269},
            {"box above the book", 16.2, 4.2, box},
            {"box below the book", 10.2, 26.2, box},
            {"box at the left", 3.2, 16.2, box},
            {"box at the right", 28.2, 16.2, box},
            {"right page in the notch", 23.2, 15.2, 0xFF24AA9C},
            {"window outside the rounded corner", 0.2, 0.2, 0xFFFF00FF},
            {"window outside the rounded corner", 31.2, 31.2, 0xFFFF00FF},
        };
        for (const auto &sample : samples) {
            if (size == 32 && QByteArray(sample.what).contains("notch"))
                continue; // the notch is narrower than a pixel at 32
            QVERIFY2(near(at(sample.x, sample.y), sample.colour, 4),
                     qPrintable(u"%1: %2 instead of %3"_s.arg(QLatin1String(sample.what))
                                    .arg(at(sample.x, sample.y), 8, 16)
                                    .arg(sample.colour, 8, 16)));
        }
        // The gap between the pages (x 15.25 to 16.75): at 128 whole pixels of box colour; at 32 the gap
        // is one and a half pixels, shared with the pages' edges, so nearer the box than either page.
        if (size == 128) {
            for (qreal y : {12.0, 16.0, 20.0})
                QVERIFY(near(at(16.0, y), box, 2));
        } else {
            const QRgb gap = at(15.5, 16);
            QVERIFY(distance(gap, box) < distance(gap, 0xFF4C82E8));
            QVERIFY(distance(gap, box) < distance(gap, 0xFF24AA9C));
        }
        // Antialiased: the curved top edge of the left page blends into the box.
        bool blended = false;
        for (int y = 0; y < size; ++y) {
            const QRgb pixel = image.pixel(int(8 * size / 32), y);
            blended = blended || (!near(pixel, box, 2) && !near(pixel, 0xFF4C82E8, 2) && !near(pixel, 0xFFFF00FF, 2));
        }
        QVERIFY(blended);
    }
};

QTEST_MAIN(TestHelpLinkPictures)
#include "tst_helplinkpictures.moc"
