#include "theme.h"

#include "systemcolorscheme.h"

Theme::Theme(bool dark, QObject *parent)
    : QObject(parent)
    , m_dark(dark)
    , m_lightScheme(ColorScheme::light(this))
    , m_darkScheme(ColorScheme::dark(this))
{}

QColor Theme::enabledStatus() const
{
    return m_dark ? QColor::fromRgba(0xFF8DDAAF) : QColor::fromRgba(0xFF17663F);
}

QUrl Theme::icon(const QString &name) const
{
    return QUrl(QStringLiteral("qrc:/assets/icons/%1.svg").arg(name));
}

void Theme::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
}

void Theme::follow(const SystemColorScheme *system)
{
    setDark(system->prefersDark());
    connect(system, &SystemColorScheme::prefersDarkChanged, this, &Theme::setDark);
}
