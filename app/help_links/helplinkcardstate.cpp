#include "helplinkcardstate.h"

#include "helplinkurls.h"
#include "linkopener.h"
#include "logging.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>

#include <exception>

void HelpLinkCardState::setLink(const QUrl &link)
{
    if (link == m_link)
        return;
    m_link = link;
    Q_EMIT linkChanged();
}

QString HelpLinkCardState::linkText() const
{
    return HelpLinkUrls::linkText(m_link);
}

void HelpLinkCardState::open()
{
    if (m_opening)
        return;
    setOpening(true);
    const LinkOpener *engineOpener = LinkOpener::of(qmlEngine(this));
    // Runs to its first wait here; it catches everything, so dropping the task loses no error.
    openWith(engineOpener ? engineOpener->opener() : nullptr, m_link);
}

QCoro::Task<> HelpLinkCardState::openWith(std::shared_ptr<UrlOpener> opener, QUrl link)
{
    const QPointer<HelpLinkCardState> self(this);
    bool opened = false;
    // Any failure of the opener counts as "not opened": an error that escaped here would leave the
    // open button disabled for the rest of the card's life.
    try {
        if (opener)
            opened = co_await opener->open(link);
    } catch (const std::exception &error) {
        qCWarning(lcHelpLinks, "Opening %s failed: %s", qUtf8Printable(link.toString()), error.what());
    } catch (...) {
        qCWarning(lcHelpLinks, "Opening %s failed with an unknown error", qUtf8Printable(link.toString()));
    }
    if (!self)
        co_return;
    setOpening(false);
    setOpenFailed(!opened);
}

void HelpLinkCardState::copy()
{
    // The clipboard takes the text synchronously, so the card is still there for the confirmation.
    QGuiApplication::clipboard()->setText(linkText());
    Q_EMIT copied();
}

void HelpLinkCardState::setOpening(bool opening)
{
    if (opening == m_opening)
        return;
    m_opening = opening;
    Q_EMIT openingChanged();
}

void HelpLinkCardState::setOpenFailed(bool openFailed)
{
    if (openFailed == m_openFailed)
        return;
    m_openFailed = openFailed;
    Q_EMIT openFailedChanged();
}
