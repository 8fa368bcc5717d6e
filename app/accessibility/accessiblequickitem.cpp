#include "accessiblequickitem.h"

#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

constexpr QChar rightToLeftMark{0x200F};

// Qt's own interface of an item, with two corrections. The state: Qt 6.4 takes it from the item's
// Accessible attached object alone, which has no disabled flag, so a disabled Enable button or an
// unauthorized device's checkbox were announced as available. The name: the catalogue starts each
// right-to-left text with U+200F so that it is laid out from the right even when it begins with a
// Latin name ("ADB"); a screen reader has no use for the mark and some spell it out.
class AccessibleQuickItem : public QAccessibleQuickItem
{
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (!item()->isEnabled())
            state.disabled = true;
        return state;
    }

    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleQuickItem::text(type);
        if (type == QAccessible::Name || type == QAccessible::Description)
            text.remove(rightToLeftMark);
        return text;
    }
};

// Qt's factory answers for the class name "QQuickItem" only, which comes last in the walk up an item's
// classes; this one answers for the item's own class, so it is asked first whatever the order in
// which the factories were installed.
QAccessibleInterface *accessibleQuickItem(const QString &className, QObject *object)
{
    static_cast<void>(className);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    // Assistive technology keeps what it was told: a change of the state is announced.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
    return new AccessibleQuickItem(item);
}

} // namespace

void installAccessibleQuickItems()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(accessibleQuickItem);
}
