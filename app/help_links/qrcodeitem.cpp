/*
 * Encodes the text when it changes and paints from the stored modules, so a repaint does not
 * encode again. setText() stores them row by row and paint() reads them with the same index. A
 * module count of 0 marks a text that does not fit and ends paint() before it divides by the
 * count.
 */
#include "qrcodeitem.h"

#include <QPainter>

#include <qrcodegen.hpp>

#include <cmath>
#include <cstdint>

QrCodeItem::QrCodeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // paint() draws the black modules only; the white ones and the margin are this fill showing
    // through.
    setFillColor(QColor::fromRgba(0xFFFFFFFF));
    setAntialiasing(false);
    setSmooth(false);
    setMipmap(false);
    // An empty text encodes too (a version-1 code), so the item is never without a picture.
    setText(QString());
}

void QrCodeItem::setText(const QString &text)
{
    // The second test lets the constructor's empty text through, which equals m_text but has no
    // modules yet.
    if (text == m_text && !m_modules.empty())
        return;
    m_text = text;
    const QByteArray utf8 = text.toUtf8();
    const std::vector<std::uint8_t> bytes(utf8.cbegin(), utf8.cend());
    try {
        const std::vector<qrcodegen::QrSegment> segments{qrcodegen::QrSegment::makeBytes(bytes)};
        // The -1 leaves the choice of mask to the library.
        const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(
            segments, qrcodegen::QrCode::Ecc::MEDIUM, qrcodegen::QrCode::MIN_VERSION,
            qrcodegen::QrCode::MAX_VERSION, -1, /*boostEcl=*/false);
        m_moduleCount = code.getSize();
        // A version-1 code has 21 modules per side, so 441 entries; column 3 of row 2 is at 2 * 21
        // + 3 = 45.
        m_modules.assign(std::size_t(m_moduleCount) * std::size_t(m_moduleCount), false);
        for (int y = 0; y < m_moduleCount; ++y) {
            for (int x = 0; x < m_moduleCount; ++x)
                m_modules[std::size_t(y) * std::size_t(m_moduleCount) + std::size_t(x)] = code.getModule(x, y);
        }
    } catch (const qrcodegen::data_too_long &) {
        // Drops the previous code, which would otherwise stay on screen under the new text.
        m_moduleCount = 0;
        m_modules.clear();
    }
    // Also announces moduleCount, so it comes after the count and the modules are settled.
    Q_EMIT textChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    if (m_moduleCount == 0)
        return;
    // Work in device pixels: the item may be scaled for a high-density screen, and module edges that
    // fall between pixels would blur or leave hairline gaps.
    const QRectF box = painter->transform().mapRect(QRectF(0, 0, width(), height()));
    // Comes after the mapping above, which needs the transform; from here on coordinates are
    // device pixels.
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const qreal side = std::min(box.width(), box.height());
    const qreal margin = 0.12 * side;
    const qreal step = (side - 2 * margin) / m_moduleCount;
    // Neighbours share a rounded edge, so they neither overlap nor leave a gap. With a side of 250
    // at origin 0 and 21 modules, the margin is 30 and the step about 9.05: the edges fall on 30,
    // 39, 48 and so on, and modules are 9 or 10 pixels wide.
    const auto edge = [&](qreal origin, int index) { return int(std::lround(origin + margin + step * index)); };
    const QColor black = QColor::fromRgba(0xFF000000);
    for (int y = 0; y < m_moduleCount; ++y) {
        const int top = edge(box.top(), y);
        const int bottom = edge(box.top(), y + 1);
        for (int x = 0; x < m_moduleCount; ++x) {
            if (!m_modules[std::size_t(y) * std::size_t(m_moduleCount) + std::size_t(x)])
                continue;
            const int left = edge(box.left(), x);
            painter->fillRect(QRect(left, top, edge(box.left(), x + 1) - left, bottom - top), black);
        }
    }
}
