#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The state of one QR-code dialog: `copied` turns true on the first copy and stays so until the dialog
// is gone. It also sizes the code from the space the window leaves the dialog.
class ScanLinkDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString linkText READ linkText WRITE setLinkText NOTIFY linkTextChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    using QObject::QObject;

    static constexpr qreal maximumDialogWidth = 392;
    static constexpr qreal windowMargin = 16;
    static constexpr qreal maximumCodeSide = 224;

    QString linkText() const { return m_linkText; }
    void setLinkText(const QString &linkText);
    bool copied() const { return m_copied; }

    Q_INVOKABLE void copy();

    // The dialog's width in a window of this width: at most 392, and 16 clear of both edges.
    Q_INVOKABLE static qreal dialogWidth(qreal windowWidth);
    // The side of the code for the dialog's width and the height its scrolling body can have: the
    // smaller of (width - 32) and (height - 28), within 0..224, so that the code fits the body whole. No
    // code is shown at 0.
    Q_INVOKABLE static qreal codeSide(qreal availableWidth, qreal availableHeight);

Q_SIGNALS:
    void linkTextChanged();
    void copiedChanged();

private:
    QString m_linkText;
    bool m_copied = false;
};
