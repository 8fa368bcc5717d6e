#pragma once

#include <QObject>

class PortalSetting;

// Whether the system prefers dark colours, and when that changes. On Linux the desktop portal's
// colour-scheme setting decides; on Windows the apps' light-or-dark mode in the registry. Where these
// say nothing (no portal, no preference, no value), a dark application palette means dark.
// The root hands the answer to Theme through Theme::follow; tests set Theme directly.
class SystemColorScheme : public QObject
{
    Q_OBJECT

public:
    explicit SystemColorScheme(QObject *parent = nullptr);
    ~SystemColorScheme() override;

    bool prefersDark() const { return m_prefersDark; }

Q_SIGNALS:
    void prefersDarkChanged(bool prefersDark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    bool evaluate() const;

    PortalSetting *m_portal = nullptr;
    bool m_prefersDark = false;
};
