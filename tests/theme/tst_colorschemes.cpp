#include "theme/colorscheme.h"
#include "theme/theme.h"

#include <QElapsedTimer>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor role(const ColorScheme *scheme, const char *name)
{
    const QVariant value = scheme->property(name);
    Q_ASSERT(value.isValid());
    return value.value<QColor>();
}

QColor over(const QColor &top, double opacity, const QColor &bottom)
{
    return QColor::fromRgbF(top.redF() * opacity + bottom.redF() * (1 - opacity),
                            top.greenF() * opacity + bottom.greenF() * (1 - opacity),
                            top.blueF() * opacity + bottom.blueF() * (1 - opacity));
}

} // namespace

// The generated schemes obey the rules that the screens rely on; the values themselves are the
// generator's business.
class TestColorSchemes : public QObject
{
    Q_OBJECT

    std::unique_ptr<Theme> m_theme;
    const ColorScheme *m_light = nullptr;
    const ColorScheme *m_dark = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_theme = std::make_unique<Theme>(false);
        m_light = m_theme->colors();
        m_theme->setDark(true);
        m_dark = m_theme->colors();
        QVERIFY(m_light != m_dark);
    }

    // A role the generated table leaves out would stay an invalid colour and draw as black.
    void everyRoleIsSetAndOpaque()
    {
        const QMetaObject *meta = &ColorScheme::staticMetaObject;
        int roles = 0;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QCOMPARE(property.metaType(), QMetaType::fromType<QColor>());
            for (const ColorScheme *scheme : {m_light, m_dark}) {
                const QColor colour = property.read(scheme).value<QColor>();
                QVERIFY2(colour.isValid() && colour.alpha() == 255, property.name());
            }
            ++roles;
        }
        QCOMPARE(roles, 36);
    }

    void brightnessAndSeed()
    {
        QVERIFY(luminance(role(m_light, "surface")) > 0.8);
        QVERIFY(luminance(role(m_dark, "surface")) < 0.02);
        QVERIFY(role(m_light, "primary") != role(m_dark, "primary"));
        QVERIFY(luminance(role(m_light, "primary")) < luminance(role(m_dark, "primary")));
        // Each scheme's inverse primary is the other scheme's primary.
        QCOMPARE(role(m_light, "inversePrimary"), role(m_dark, "primary"));
        QCOMPARE(role(m_dark, "inversePrimary"), role(m_light, "primary"));
        // Tonal spot keeps the seed's blue hue for the primary colours, at a lower chroma.
        const QColor seed = QColor::fromRgba(0xFF2563C9);
        for (const ColorScheme *scheme : {m_light, m_dark}) {
            for (const char *name : {"primary", "primaryContainer"}) {
                const QColor c = role(scheme, name);
                QVERIFY2(std::abs(c.hslHue() - seed.hslHue()) <= 15, name);
                QVERIFY2(c.hsvSaturation() < seed.hsvSaturation(), name);
            }
        }
    }

    // Lowest to highest steps away from the page: darker in light mode, lighter in dark mode.
    void surfaceContainersAreOrdered()
    {
        const char *order[] = {"surfaceContainerLowest", "surfaceContainerLow", "surfaceContainer",
                               "surfaceContainerHigh", "surfaceContainerHighest"};
        for (const ColorScheme *scheme : {m_light, m_dark}) {
            const bool dark = scheme == m_dark;
            for (int i = 1; i < 5; ++i) {
                const double before = luminance(role(scheme, order[i - 1]));
                const double after = luminance(role(scheme, order[i]));
                QVERIFY2(dark ? after > before : after < before, order[i]);
            }
            QVERIFY(luminance(role(scheme, "surfaceDim")) <= luminance(role(scheme, "surface")));
            QVERIFY(luminance(role(scheme, "surfaceBright")) >= luminance(role(scheme, "surface")));
        }
    }

    void textContrasts_data()
    {
        QTest::addColumn<QByteArray>("foreground");
        QTest::addColumn<QByteArray>("background");
        QTest::addColumn<double>("minimum");
        const double text = 4.5, graphics = 3.0;
        const QList<std::tuple<const char *, const char *, double>> pairs = {
            {"onPrimary", "primary", text},
            {"onPrimaryContainer", "primaryContainer", text},
            {"onSecondary", "secondary", text},
            {"onSecondaryContainer", "secondaryContainer", text},
            {"onTertiary", "tertiary", text},
            {"onTertiaryContainer", "tertiaryContainer", text},
            {"onError", "error", text},
            {"onErrorContainer", "errorContainer", text},
            {"onBackground", "background", text},
            {"onSurface", "surface", text},
            {"onSurfaceVariant", "surfaceVariant", text},
            {"inverseOnSurface", "inverseSurface", text},
            {"inversePrimary", "inverseSurface", text},
            // Texts and icons that the page puts straight on its surfaces.
            {"onSurface", "surfaceContainerHighest", text},
            {"onSurfaceVariant", "surfaceContainerLow", text},
            {"onSurfaceVariant", "surfaceContainerHighest", text},
            {"primary", "surface", text},
            {"primary", "surfaceContainerLow", text},
            {"error", "surfaceContainerLow", text},
            {"outline", "surface", graphics},
        };
        for (const auto &[fg, bg, minimum] : pairs)
            QTest::newRow(qPrintable(u"%1 on %2"_s.arg(QLatin1StringView(fg), QLatin1StringView(bg))))
                << QByteArray(fg) << QByteArray(bg) << minimum;
    }

    void textContrasts()
    {
        QFETCH(QByteArray, foreground);
        QFETCH(QByteArray, background);
        QFETCH(double, minimum);
        for (const ColorScheme *scheme : {m_light, m_dark}) {
            const double ratio = contrast(role(scheme, foreground), role(scheme, background));
            QVERIFY2(ratio >= minimum, qPrintable(u"%1: %2"_s.arg(scheme == m_dark ? u"dark"_s : u"light"_s)
                                                      .arg(ratio, 0, 'f', 2)));
        }
    }

    // The enabled status colour is not a role but is read on the rows' backgrounds, selected or not.
    void enabledStatusIsReadable()
    {
        for (const bool dark : {false, true}) {
            m_theme->setDark(dark);
            const ColorScheme *scheme = m_theme->colors();
            const QColor status = m_theme->enabledStatus();
            const QColor row = role(scheme, "surfaceContainerLow");
            const QColor selectedRow = over(role(scheme, "primary"), 0.07, role(scheme, "surface"));
            QVERIFY2(contrast(status, row) >= 4.5, dark ? "dark" : "light");
            QVERIFY2(contrast(status, selectedRow) >= 4.5, dark ? "dark" : "light");
        }
    }

    void switchingSignalsOnlyOnChange()
    {
        Theme theme(false);
        QSignalSpy changed(&theme, &Theme::darkChanged);
        const ColorScheme *light = theme.colors();
        theme.setDark(false);
        QCOMPARE(changed.size(), 0);
        theme.setDark(true);
        QCOMPARE(changed.size(), 1);
        QVERIFY(theme.dark());
        QVERIFY(theme.colors() != light);
        theme.setDark(true);
        QCOMPARE(changed.size(), 1);
        theme.setDark(false);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(theme.colors(), light);
    }

    // What the screens draw with: at once for a direct choice; over the transition when the system
    // switches while the program runs, passing through colours between the two, then at rest.
    void shownColoursFollowTheChoice()
    {
        Theme theme(false);
        ColorScheme *shown = theme.shown();
        const ColorScheme *light = theme.colors();
        QCOMPARE(shown->surface, light->surface);
        theme.setDark(true);
        QCOMPARE(shown->surface, theme.colors()->surface);
        theme.setDark(false);

        QList<float> lightness;
        connect(shown, &ColorScheme::changed, this, [&] { lightness << shown->surface.lightnessF(); });
        QElapsedTimer clock;
        clock.start();
        theme.animateToDark(true);
        QVERIFY(theme.dark());
        QCOMPARE(shown->surface, light->surface); // nothing jumps
        QTRY_COMPARE(shown->surface, theme.colors()->surface);
        QVERIFY(clock.elapsed() >= Theme::transitionMs - 20);
        const bool between = std::any_of(lightness.begin(), lightness.end(), [&](float value) {
            return value < light->surface.lightnessF() - 0.05 && value > theme.colors()->surface.lightnessF() + 0.05;
        });
        QVERIFY2(between, "no colour between light and dark was shown");
        QCOMPARE(shown->primary, theme.colors()->primary);
        const qsizetype steps = lightness.size();
        QTest::qWait(50);
        QCOMPARE(lightness.size(), steps); // at rest, nothing more is drawn

        theme.animateToDark(true);
        QCOMPARE(lightness.size(), steps);
    }

    // Each status tone is drawn in its role of the scheme on screen, in light and dark, and the list
    // the screens bind to follows the transition.
    void statusTonesTakeTheirColours_data()
    {
        QTest::addColumn<StatusTone>("tone");
        QTest::addColumn<QByteArray>("role"); // empty: the enabled status colour
        QTest::newRow("neutral") << StatusTone::neutral << QByteArray("onSurfaceVariant");
        QTest::newRow("progress") << StatusTone::progress << QByteArray("primary");
        QTest::newRow("enabled") << StatusTone::enabled << QByteArray();
        QTest::newRow("error") << StatusTone::error << QByteArray("error");
    }
    void statusTonesTakeTheirColours()
    {
        QFETCH(StatusTone, tone);
        QFETCH(QByteArray, role);
        for (const bool dark : {false, true}) {
            Theme theme(dark);
            const QColor expected = role.isEmpty() ? theme.enabledStatus() : ::role(theme.colors(), role);
            QCOMPARE(theme.toneColor(tone), expected);
            QCOMPARE(theme.toneColors().value(int(tone)).value<QColor>(), expected);
        }

        Theme theme(false);
        QSignalSpy changed(&theme, &Theme::toneColorsChanged);
        theme.animateToDark(true);
        QTRY_COMPARE(theme.shown()->surface, theme.colors()->surface);
        QVERIFY(changed.size() > 2);
        const QColor expected = role.isEmpty() ? theme.enabledStatus() : ::role(theme.colors(), role);
        QCOMPARE(theme.toneColors().value(int(tone)).value<QColor>(), expected);
    }

    void iconUrls()
    {
        Theme theme;
        QCOMPARE(theme.icon(u"content_copy"_s), QUrl(u"qrc:/assets/icons/content_copy.svg"_s));
    }
};

QTEST_GUILESS_MAIN(TestColorSchemes)
#include "tst_colorschemes.moc"
