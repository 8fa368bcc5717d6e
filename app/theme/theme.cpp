/*
 * Switches between the light and dark schemes and keeps the drawn scheme in step. The dark flag
 * selects the target; the drawn scheme is either assigned from it at once or blended towards it on
 * each animation tick. Both the flag and the drawn scheme feed the tone colours, so a change in
 * either one announces them.
 */
#include "theme.h"

#include "systemcolorscheme.h"

#include <QMetaEnum>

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
    connect(m_shown, &ColorScheme::changed, this, &Theme::toneColorsChanged);
    // enabledStatus has no transition: it takes the new colour at once.
    connect(this, &Theme::darkChanged, this, &Theme::toneColorsChanged);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    m_transition->setDuration(transitionMs);
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &progress) {
        // Blends from the fixed snapshot, not from the drawn scheme itself, which would compound:
        // from 0 to 100, progress 0.5 gives 50, and 0.75 must give 75, not 87.5.
        m_shown->blend(*m_transitionStart, *colors(), progress.toReal());
    });
}

QColor Theme::enabledStatus() const
{
    return m_dark ? QColor::fromRgba(0xFF8DDAAF) : QColor::fromRgba(0xFF17663F);
}

QColor Theme::toneColor(StatusTone tone) const
{
    switch (tone) {
    case StatusTone::neutral:
        return m_shown->onSurfaceVariant;
    case StatusTone::progress:
        return m_shown->primary;
    case StatusTone::enabled:
        return enabledStatus();
    case StatusTone::error:
        return m_shown->error;
    }
    // Reached only by a number outside the enum, which a cast can produce.
    return m_shown->onSurfaceVariant;
}

QVariantList Theme::toneColors() const
{
    // The tones are numbered 0, 1, 2, ... in the order of their declaration.
    const QMetaEnum tones = QMetaEnum::fromType<StatusTone>();
    QVariantList colors;
    for (int i = 0; i < tones.keyCount(); ++i)
        colors.append(toneColor(StatusTone(tones.value(i))));
    return colors;
}

QUrl Theme::icon(const QString &name) const
{
    return QUrl(u"qrc:/assets/icons/%1.svg"_s.arg(name));
}

void Theme::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    // Stopped first, or a later tick would overwrite the assigned colours with a blend.
    m_transition->stop();
    m_dark = dark;
    m_shown->assign(*colors());
    Q_EMIT darkChanged();
}

void Theme::animateToDark(bool dark)
{
    // Asking again for the current target leaves a running transition undisturbed.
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
    // Connected after setDark, so the first preference is applied without animation.
    connect(system, &SystemColorScheme::prefersDarkChanged, this, &Theme::animateToDark);
}
