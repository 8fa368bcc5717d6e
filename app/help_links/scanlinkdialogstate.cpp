/*
 * Holds the scan dialog's link text and its copied mark, and works out sizes that fit the window.
 */
#include "scanlinkdialogstate.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

void ScanLinkDialogState::setLinkText(const QString &linkText)
{
    if (linkText == m_linkText)
        return;
    m_linkText = linkText;
    Q_EMIT linkTextChanged();
}

void ScanLinkDialogState::copy()
{
    QGuiApplication::clipboard()->setText(m_linkText);
    // Each call writes the clipboard, but the mark changes and signals only once.
    if (m_copied)
        return;
    m_copied = true;
    Q_EMIT copiedChanged();
}

qreal ScanLinkDialogState::dialogWidth(qreal windowWidth)
{
    // A window narrower than its two margins gives 0, not a negative width.
    return std::max<qreal>(0, std::min(maximumDialogWidth, windowWidth - 2 * windowMargin));
}

qreal ScanLinkDialogState::codeSide(qreal availableWidth, qreal availableHeight)
{
    // The tighter direction decides: 232 by 300 leaves 200 and 272, so 200 before the cap.
    return std::clamp<qreal>(std::min(availableWidth - 32, availableHeight - 28), 0, maximumCodeSide);
}
