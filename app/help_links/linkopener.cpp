/*
 * Starts out with the desktop's opener and finds an engine's instance through the registered QML
 * type.
 */
#include "linkopener.h"

#include "desktopurlopener.h"

#include <QQmlEngine>

LinkOpener::LinkOpener(QObject *parent)
    : QObject(parent)
    , m_opener(std::make_shared<DesktopUrlOpener>())
{}

LinkOpener *LinkOpener::of(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    const int typeId = qmlTypeId("Pelmora.HelpLinks", 1, 0, "LinkOpener");
    // A negative id means the type is not registered, so there is no singleton to ask for.
    if (typeId < 0)
        return nullptr;
    return engine->singletonInstance<LinkOpener *>(typeId);
}
