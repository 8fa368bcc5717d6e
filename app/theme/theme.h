#pragma once

#include "colorscheme.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class SystemColorScheme;

// Light or dark, as the system says, and the scheme that goes with it. The screens bind to `colors`;
// switching swaps the scheme object and they animate to its colours.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root creates the one theme.")
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(ColorScheme *colors READ colors NOTIFY darkChanged)
    // Status colour of a device with wireless debugging on: not a role of the scheme.
    Q_PROPERTY(QColor enabledStatus READ enabledStatus NOTIFY darkChanged)

public:
    explicit Theme(bool dark = false, QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    ColorScheme *colors() const { return m_dark ? m_darkScheme : m_lightScheme; }
    QColor enabledStatus() const;

    // The vendored icon of that name (app/assets/icons), so that QML names icons, not resource paths.
    Q_INVOKABLE QUrl icon(const QString &name) const;

    // The seam for whatever reports the system's preference (and for tests): emits only on change.
    void setDark(bool dark);
    // Takes the system's preference now and on every change, through setDark.
    void follow(const SystemColorScheme *system);

Q_SIGNALS:
    void darkChanged();

private:
    bool m_dark;
    ColorScheme *m_lightScheme;
    ColorScheme *m_darkScheme;
};
