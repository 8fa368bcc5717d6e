#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The icons the screens refer to by name; a rename in the vendoring script must not go unnoticed.
const QStringList requiredIcons = {
    u"usb"_s, u"schedule"_s, u"sync"_s, u"check_circle"_s, u"error"_s, u"lock"_s, u"link_off"_s,
    u"language"_s, u"content_copy"_s, u"check"_s, u"open_in_new"_s, u"qr_code_2"_s, u"close"_s,
    u"expand_more"_s, u"wifi"_s,
};

struct PixelCounts
{
    int opaque = 0;
    int transparent = 0;
    int matching = 0; // opaque pixels close to the colour asked for
};

PixelCounts countPixels(const QImage &image, QColor wanted = {})
{
    PixelCounts counts;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            if (c.alpha() == 0)
                ++counts.transparent;
            if (c.alpha() < 200)
                continue;
            ++counts.opaque;
            if (wanted.isValid() && qAbs(c.red() - wanted.red()) < 40 && qAbs(c.green() - wanted.green()) < 40
                && qAbs(c.blue() - wanted.blue()) < 40)
                ++counts.matching;
        }
    }
    return counts;
}

} // namespace

// The vendored icons load from the resources through the SVG plugins and show a glyph, not a blank or a
// filled square; the controls colour them with icon.color.
class TestIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyIconDrawsAGlyph_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList files = QDir(u":/assets/icons"_s).entryList({u"*.svg"_s}, QDir::Files, QDir::Name);
        for (const QString &name : requiredIcons)
            QVERIFY2(files.contains(name + u".svg"_s), qPrintable(name));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << u":/assets/icons/"_s + file;
    }

    void everyIconDrawsAGlyph()
    {
        QFETCH(QString, path);
        // Through the image plugin (what Qt Quick's image provider uses) and through the icon engine.
        const QImage image(path);
        QVERIFY(!image.isNull());
        const QImage fromIcon = QIcon(path).pixmap(QSize(48, 48)).toImage();
        QVERIFY(!fromIcon.isNull());
        for (const QImage &drawn : {image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation), fromIcon}) {
            const PixelCounts counts = countPixels(drawn);
            const int total = drawn.width() * drawn.height();
            QVERIFY2(counts.opaque >= total / 50, qPrintable(QString::number(counts.opaque)));
            QVERIFY2(counts.transparent >= total / 10, qPrintable(QString::number(counts.transparent)));
        }
    }

    // The way the screens show them: a control's icon.source and icon.color.
    void controlsColourTheIcons()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Qt 6.4 leaks the coloured copy of every icon: QQuickIconImage::pixmapChange hands it to
        // QQuickPixmap::setImage, and neither the image nor its scene-graph texture is ever freed.
        // Memory errors are still checked here; only the leak report of this window is off.
        const __lsan::ScopedDisabler qtLeaksColouredIcons;
#endif
        QQuickStyle::setStyle(u"Material"_s);
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\n"
                        "import QtQuick.Controls\n"
                        "Window {\n"
                        "    width: 96; height: 96; visible: true; color: 'white'\n"
                        "    ToolButton {\n"
                        "        anchors.centerIn: parent\n"
                        "        display: AbstractButton.IconOnly\n"
                        "        icon.source: 'qrc:/assets/icons/check_circle.svg'\n"
                        "        icon.width: 48; icon.height: 48\n"
                        "        icon.color: '#17663f'\n"
                        "    }\n"
                        "}\n");
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage grabbed = window->grabWindow();
        QVERIFY(!grabbed.isNull());
        const PixelCounts counts = countPixels(grabbed, QColor(0x17663f));
        // A 48-pixel ring with a check mark covers a few hundred pixels in the colour asked for.
        QVERIFY2(counts.matching >= 200, qPrintable(QString::number(counts.matching)));
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
