/*
 * Loads the help panel from a line of QML into a real window and lets tests find and click its
 * items. The constructor creates the panel with its messages and theme, installs the scripted
 * opener on the engine and returns once the window is active, so a test can send input at once.
 * find() walks the tree of visual items, while dialog() searches the panel's QObject children. A
 * failed set-up ends the process through qFatal.
 */
#include "helplinksfixture.h"

#include "help_links/linkopener.h"

#include <QQmlComponent>
#include <QQuickStyle>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Pelmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_HelpLinksPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_ThemePlugin)

using namespace Qt::StringLiterals;

void HelpLinksFixture::prepare()
{
    // Qt Quick Controls takes a style only before its QML types are first loaded, hence before any
    // fixture exists.
    QQuickStyle::setStyle(u"Material"_s);
}

HelpLinksFixture::HelpLinksFixture(const QString &languageTag, bool dark, QSize windowSize)
    : context(AppLocale(languageTag))
    , theme(dark)
{
    engine.addImportPath(u"qrc:/qt/qml"_s);
    window.resize(windowSize);
    window.setColor(theme.colors()->surface);

    QQmlComponent component(&engine);
    component.setData("import Pelmora.HelpLinks\nHelpLinks {}\n", QUrl());
    if (!component.isReady())
        qFatal("%s", qPrintable(component.errorString()));
    m_panel.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{u"messages"_s, QVariant::fromValue(context.messages())}, {u"theme"_s, QVariant::fromValue(&theme)}})));
    if (!m_panel)
        qFatal("%s", qPrintable(component.errorString()));
    m_panel->setParentItem(window.contentItem());
    m_panel->setX(16);
    m_panel->setY(16);
    m_panel->setWidth(windowSize.width() - 32);
    LinkOpener::of(&engine)->setOpener(opener);

    window.show();
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("The test window did not become active");
}

HelpLinksFixture::~HelpLinksFixture()
{
    // Answers an open still waiting, so that its coroutine ends (and is freed) while the opener lives.
    m_panel.reset();
    opener->release(false);
    // The answer arrives on the next turn of the event loop; this takes that turn while the
    // members still exist.
    QCoreApplication::sendPostedEvents();
}

QQuickItem *HelpLinksFixture::guideCard() const
{
    return find(u"usb-debugging-guide-card"_s);
}

QQuickItem *HelpLinksFixture::storeCard() const
{
    return find(u"corvetta-store-card"_s);
}

// Hidden items are found too, but the root itself is not compared. Direct children come before
// deeper ones.
QQuickItem *HelpLinksFixture::find(const QString &name, QQuickItem *root) const
{
    if (!root)
        root = window.contentItem();
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name)
            return child;
    }
    for (QQuickItem *child : children) {
        if (QQuickItem *found = find(name, child))
            return found;
    }
    return nullptr;
}

QObject *HelpLinksFixture::dialog() const
{
    if (!m_panel)
        return nullptr;
    const QList<QObject *> objects = m_panel->findChildren<QObject *>();
    for (QObject *object : objects) {
        // A popup is visible from the start of its opening transition, so tests that click inside
        // it also wait for "opened".
        if (object->inherits("QQuickPopup") && object->property("visible").toBool())
            return object;
    }
    return nullptr;
}

void HelpLinksFixture::click(QQuickItem *item)
{
    QTest::mouseClick(&window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

std::unique_ptr<QQuickItem> createItem(HelpLinksFixture &fixture, const QByteArray &qml)
{
    QQmlComponent component(&fixture.engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
    if (!item)
        qFatal("%s", qPrintable(component.errorString()));
    // This sets the visual parent only: the caller owns the item and must drop it before the
    // fixture.
    item->setParentItem(fixture.window.contentItem());
    return item;
}
