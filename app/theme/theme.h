#pragma once

#include "colorscheme.h"
#include "statustone.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SystemColorScheme;

// Light or dark, as the system says, and the scheme that goes with it. `colors` is the scheme of the
// current choice; the screens draw with `shown`, which follows it, over 200 ms when the system
// switches while the program runs.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root creates the one theme.")
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(ColorScheme *colors READ colors NOTIFY darkChanged)
    Q_PROPERTY(ColorScheme *shown READ shown CONSTANT)
    // Status colour of a device with wireless debugging on: not a role of the scheme.
    Q_PROPERTY(QColor enabledStatus READ enabledStatus NOTIFY darkChanged)
    // toneColor of every StatusTone, indexed by tone: a binding on an element follows the transition
    // between light and dark, which a call would not.
    Q_PROPERTY(QVariantList toneColors READ toneColors NOTIFY toneColorsChanged)

public:
    explicit Theme(bool dark = false, QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    ColorScheme *colors() const { return m_dark ? m_darkScheme : m_lightScheme; }
    ColorScheme *shown() const { return m_shown; }
    QColor enabledStatus() const;
    // The colour of a status line of that tone, from `shown` (or enabledStatus).
    Q_INVOKABLE QColor toneColor(statustone::StatusTone tone) const;
    QVariantList toneColors() const;

    // The vendored icon of that name (app/assets/icons), so that QML names icons, not resource paths.
    Q_INVOKABLE QUrl icon(const QString &name) const;

    static constexpr int transitionMs = 200;

    // The seam for whatever reports the system's preference (and for tests): emits only on change.
    // `shown` takes the new colours at once.
    void setDark(bool dark);
    // The same, with `shown` moving to the new colours over transitionMs.
    void animateToDark(bool dark);
    // Takes the system's preference now, and every later change animated.
    void follow(const SystemColorScheme *system);

Q_SIGNALS:
    void darkChanged();
    void toneColorsChanged();

private:
    bool m_dark;
    ColorScheme *m_lightScheme;
    ColorScheme *m_darkScheme;
    ColorScheme *m_shown;
    // Where `shown` was when the running transition began.
    ColorScheme *m_transitionStart;
    QVariantAnimation *m_transition;
};
