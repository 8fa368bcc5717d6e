#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The two places the help panel leads to, fixed for the life of the process. The link text (what the
// user reads, copies and scans) is the full URL string.
class HelpLinkUrls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl usbDebuggingGuide READ guideUrl CONSTANT)
    Q_PROPERTY(QUrl corvettaStore READ storeUrl CONSTANT)

public:
    using QObject::QObject;

    // The maker's guide to turning on USB debugging.
    static const QUrl &usbDebuggingGuide();
    // The store page of the companion app.
    static const QUrl &corvettaStore();

    Q_INVOKABLE static QString linkText(const QUrl &link);
    // The link text as shown: a zero-width space after every "/", "." and "-" (after the last of a run
    // such as "//"), so that a long link wraps between its parts and never inside a word. What is opened, copied and scanned is the plain
    // text.
    Q_INVOKABLE static QString breakableText(const QString &text);
    // Puts text selected in a shown link on the clipboard without the breaks breakableText() added.
    Q_INVOKABLE static void copyShownText(const QString &text);

private:
    QUrl guideUrl() const { return usbDebuggingGuide(); }
    QUrl storeUrl() const { return corvettaStore(); }
};
