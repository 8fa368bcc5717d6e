/*
 * Keeps one text scale up to date from the platform's setting. A registry watch on Windows or the
 * portal on Linux triggers update, which evaluates the setting again and signals only a real
 * change; on other platforms the scale stays 1.
 */
#include "systemtextscale.h"

#include <algorithm>

#if defined(Q_OS_WIN)
#include "win32/textscalefactor.h"
#include <QWinEventNotifier>
#elif defined(Q_OS_LINUX)
#include "portalsetting.h"
#include <QDBusConnection>
#endif

using namespace Qt::StringLiterals;

SystemTextScale::SystemTextScale(QObject *parent)
    : QObject(parent)
{
#if defined(Q_OS_WIN)
    // Windows says nothing to a desktop program when the setting changes: watch its registry key.
    m_watch = std::make_unique<TextScaleWatch>();
    if (m_watch->event()) {
        auto *notifier = new QWinEventNotifier(m_watch->event(), this);
        connect(notifier, &QWinEventNotifier::activated, this, [this] {
            // Rearm before reading: a change that comes during the read then signals again, and
            // the manual-reset event does not stay set.
            m_watch->rearm();
            update();
        });
        m_watchNotifier = notifier;
    }
#elif defined(Q_OS_LINUX)
    m_portal = new PortalSetting(QDBusConnection::sessionBus(), u"org.gnome.desktop.interface"_s,
                                 u"text-scaling-factor"_s, this);
    connect(m_portal, &PortalSetting::valueChanged, this, &SystemTextScale::update);
#endif
    // Set without a signal, so the owner reads scale() once after construction.
    m_scale = evaluate();
}

SystemTextScale::~SystemTextScale()
{
#if defined(Q_OS_WIN)
    // The notifier lets go of the watch's event before the watch closes it.
    delete m_watchNotifier;
#endif
}

void SystemTextScale::update()
{
    const qreal scale = evaluate();
    // The comparison is relative and unreliable near zero; the clamp in evaluate keeps both values
    // at 0.5 or more.
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    Q_EMIT scaleChanged(scale);
}

qreal SystemTextScale::evaluate() const
{
    qreal setting = 1;
#if defined(Q_OS_WIN)
    setting = textScaleFactor().value_or(1);
#elif defined(Q_OS_LINUX)
    if (const std::optional<QVariant> value = m_portal->value()) {
        bool ok = false;
        const qreal factor = value->toDouble(&ok);
        if (ok && factor > 0)
            setting = factor;
    }
#endif
    // A setting of 4 gives 3, and 0.2 gives 0.5.
    return std::clamp(setting, minimumScale, maximumScale);
}
