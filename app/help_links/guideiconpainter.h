#pragma once

#include <QQuickPaintedItem>

// The guide card's icon: an open book (two pages with a gap between them) and a bookmark ribbon, on a
// 32 x 32 box with rounded corners in the scheme's tint. Drawn in a 32-unit coordinate box scaled to
// the item, so it is the same picture at any size.
class GuideIconPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit GuideIconPainter(QQuickItem *parent = nullptr);

    bool dark() const { return m_dark; }
    void setDark(bool dark);

    // The box behind the book; not a role of the colour scheme.
    static QColor boxColor(bool dark);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void darkChanged();

private:
    bool m_dark = false;
};
