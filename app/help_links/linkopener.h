#pragma once

#include "urlopener.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;

// The URL opener the cards of one QML engine use: the desktop's, unless a test puts its own in.
class LinkOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LinkOpener(QObject *parent = nullptr);

    // The engine's instance; null when the engine has not loaded Pelmora.HelpLinks.
    static LinkOpener *of(QQmlEngine *engine);

    std::shared_ptr<UrlOpener> opener() const { return m_opener; }
    void setOpener(std::shared_ptr<UrlOpener> opener) { m_opener = std::move(opener); }

private:
    std::shared_ptr<UrlOpener> m_opener;
};
