#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class UrlOpener;

// The state of one link card while it is on screen: whether an open request is in flight (the open
// button is disabled meanwhile) and whether the last one failed (the card shows the error line).
class HelpLinkCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(QString linkText READ linkText NOTIFY linkChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
    Q_PROPERTY(bool openFailed READ openFailed NOTIFY openFailedChanged)

public:
    using QObject::QObject;

    QUrl link() const { return m_link; }
    void setLink(const QUrl &link);
    QString linkText() const;
    bool opening() const { return m_opening; }
    bool openFailed() const { return m_openFailed; }

    // Opens the link through the engine's LinkOpener; ignored while a request is in flight.
    Q_INVOKABLE void open();
    // Puts the link text on the clipboard; copied() follows every time.
    Q_INVOKABLE void copy();

Q_SIGNALS:
    void linkChanged();
    void openingChanged();
    void openFailedChanged();
    void copied();

private:
    QCoro::Task<> openWith(std::shared_ptr<UrlOpener> opener, QUrl link);
    void setOpening(bool opening);
    void setOpenFailed(bool openFailed);

    QUrl m_link;
    bool m_opening = false;
    bool m_openFailed = false;
};
