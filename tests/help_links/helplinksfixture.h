#pragma once

#include "l10n/localizationcontext.h"
#include "scriptedurlopener.h"
#include "theme/theme.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// The real help panel in a real window, with the catalogue of one language, a light or dark theme and a
// scripted URL opener. Items are found by objectName (cards: "usb-debugging-guide-card",
// "corvetta-store-card"; see the QML files for the rest).
class HelpLinksFixture
{
public:
    explicit HelpLinksFixture(const QString &languageTag = QStringLiteral("en"), bool dark = false,
                              QSize windowSize = QSize(480, 900));
    ~HelpLinksFixture();

    // Sets up the QML modules and the style; call once before the first fixture.
    static void prepare();

    QQuickItem *panel() const { return m_panel.get(); }
    QQuickItem *guideCard() const;
    QQuickItem *storeCard() const;
    // The first item named `name` below `root` (by default anywhere in the window, dialogs included).
    QQuickItem *find(const QString &name, QQuickItem *root = nullptr) const;
    // The open QR-code dialog (a Popup), or null.
    QObject *dialog() const;

    // Presses and releases the left button in the middle of the item, as a user does.
    void click(QQuickItem *item);
    // Deletes the panel, as when the page that holds it goes away.
    void removePanel() { m_panel.reset(); }

    QQmlEngine engine;
    LocalizationContext context;
    Theme theme;
    QQuickWindow window;
    std::shared_ptr<ScriptedUrlOpener> opener = std::make_shared<ScriptedUrlOpener>();

private:
    std::unique_ptr<QQuickItem> m_panel;
};

// Creates a single QML item from source text in the fixture's engine, placed in its window.
std::unique_ptr<QQuickItem> createItem(HelpLinksFixture &fixture, const QByteArray &qml);
