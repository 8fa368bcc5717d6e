#include "systemcolorscheme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#if defined(Q_OS_WIN)
#include "win32/appsuselighttheme.h"
#elif defined(Q_OS_LINUX)
#include "portalsetting.h"
#include <QDBusConnection>
#endif

using namespace Qt::StringLiterals;

namespace {

// Qt 6.4 has no colour-scheme hint; the platform theme's palette is the last word. Comparing the
// window with its text also reads high-contrast palettes the right way round.
bool paletteIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace

SystemColorScheme::SystemColorScheme(QObject *parent)
    : QObject(parent)
{
#if defined(Q_OS_LINUX)
    // 1 dark, 2 light, 0 no preference.
    m_portal = new PortalSetting(QDBusConnection::sessionBus(), u"org.freedesktop.appearance"_s,
                                 u"color-scheme"_s, this);
    connect(m_portal, &PortalSetting::valueChanged, this, &SystemColorScheme::update);
#endif
    // Palette and theme changes reach the application object and every window; the filter on the
    // application sees them all. On Windows a change of the apps' mode arrives as a theme change.
    qApp->installEventFilter(this);
    m_prefersDark = evaluate();
}

SystemColorScheme::~SystemColorScheme() = default;

bool SystemColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange)
        update();
    return QObject::eventFilter(watched, event);
}

void SystemColorScheme::update()
{
    const bool dark = evaluate();
    if (dark == m_prefersDark)
        return;
    m_prefersDark = dark;
    Q_EMIT prefersDarkChanged(dark);
}

bool SystemColorScheme::evaluate() const
{
#if defined(Q_OS_WIN)
    if (const std::optional<bool> light = appsUseLightTheme())
        return !*light;
#elif defined(Q_OS_LINUX)
    if (const std::optional<QVariant> preference = m_portal->value()) {
        bool ok = false;
        const uint number = preference->toUInt(&ok);
        if (ok && number == 1)
            return true;
        if (ok && number == 2)
            return false;
    }
#endif
    return paletteIsDark();
}
