#pragma once

#include <QQuickPaintedItem>
#include <QString>

#include <vector>

// A QR code of `text` (its UTF-8 bytes in byte mode, error correction M, the smallest version from 1 to
// 40, no raising of the level), black modules on white with a quiet margin of 0.12 of the side on every
// edge. Modules are drawn on whole device pixels without smoothing, so the code stays crisp at any
// size. Text too long for version 40 leaves the square white.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Modules per side; 0 when the text does not fit.
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int moduleCount() const { return m_moduleCount; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
    int m_moduleCount = 0;
    std::vector<bool> m_modules;
};
