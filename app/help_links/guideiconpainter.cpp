/*
 * Paints the icon from vector shapes, back to front: the box, the two pages, then the ribbon over
 * the right one. Only the box colour follows the scheme, so setDark() asks for a repaint and
 * paint() reads the flag.
 */
#include "guideiconpainter.h"

#include <QPainter>
#include <QPainterPath>

GuideIconPainter::GuideIconPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // The size of the drawing's own box, so an item left at it is painted at scale 1.
    setImplicitSize(32, 32);
    setAntialiasing(true);
}

void GuideIconPainter::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    update();
}

QColor GuideIconPainter::boxColor(bool dark)
{
    return dark ? QColor::fromRgba(0xFF21364F) : QColor::fromRgba(0xFFE4F0FF);
}

void GuideIconPainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Each axis has its own factor: a 64 x 32 item is drawn at 2 and 1, which stretches the
    // picture.
    painter->scale(width() / 32, height() / 32);
    painter->setPen(Qt::NoPen);
    painter->setBrush(boxColor(m_dark));
    painter->drawRoundedRect(QRectF(0, 0, 32, 32), 8, 8);

    QPainterPath leftPage;
    leftPage.moveTo(6, 8.5);
    leftPage.quadTo(11, 7.2, 15.25, 10);
    leftPage.lineTo(15.25, 23.5);
    leftPage.quadTo(11, 20.7, 6, 22);
    leftPage.closeSubpath();
    painter->fillPath(leftPage, QColor::fromRgba(0xFF4C82E8));

    // Mirrors the left page about x = 16: 15.25 becomes 16.75 and 6 becomes 26, leaving a gap of
    // 1.5 units.
    QPainterPath rightPage;
    rightPage.moveTo(16.75, 10);
    rightPage.quadTo(21, 7.2, 26, 8.5);
    rightPage.lineTo(26, 22);
    rightPage.quadTo(21, 20.7, 16.75, 23.5);
    rightPage.closeSubpath();
    painter->fillPath(rightPage, QColor::fromRgba(0xFF24AA9C));

    // Hangs from the top edge of the right page and ends in a notch.
    QPainterPath ribbon;
    ribbon.moveTo(21, 8.3);
    ribbon.quadTo(23, 8, 25, 8.3);
    ribbon.lineTo(25, 16);
    ribbon.lineTo(23, 14.5);
    ribbon.lineTo(21, 16);
    ribbon.closeSubpath();
    painter->fillPath(ribbon, QColor::fromRgba(0xFFFFD269));
}
