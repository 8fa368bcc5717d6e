#include "theme.h"

#include "systemcolorscheme.h"

using namespace Qt::StringLiterals;

Theme::Theme(bool dark, QObject *parent)
    : QObject(parent)
    , m_dark(dark)
    , m_lightScheme(ColorScheme::light(this))
    , m_darkScheme(ColorScheme::dark(this))
    , m_shown(new ColorScheme(this))
    , m_transitionStart(new ColorScheme(this))
    , m_transition(new QVariantAnimation(this))
{
    m_shown->assign(*colors());
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    m_transition->setDuration(transitionMs);
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &progress) {
        m_shown->blend(*m_transitionStart, *colors(), progress.toReal());
    });
}

QColor Theme::enabledStatus() const
{
    return m_dark ? QColor::fromRgba(0xFF8DDAAF) : QColor::fromRgba(0xFF17663F);
}

QUrl Theme::icon(const QString &name) const
{
    return QUrl(u"qrc:/assets/icons/%1.svg"_s.arg(name));
}

void Theme::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_transition->stop();
    m_dark = dark;
    m_shown->assign(*colors());
    Q_EMIT darkChanged();
}

void Theme::animateToDark(bool dark)
{
    if (dark == m_dark)
        return;
    // A switch back in the middle of a transition starts from the colours on screen.
    m_transition->stop();
    m_transitionStart->assign(*m_shown);
    m_dark = dark;
    Q_EMIT darkChanged();
    m_transition->start();
}

void Theme::follow(const SystemColorScheme *system)
{
    setDark(system->prefersDark());
    connect(system, &SystemColorScheme::prefersDarkChanged, this, &Theme::animateToDark);
}
