#include "desktopurlopener.h"

#include <QDesktopServices>

QCoro::Task<bool> DesktopUrlOpener::open(QUrl url)
{
    // Answers at once: on Windows after the shell has taken the request, on Linux once xdg-open has
    // started (whether a browser then shows the page is not known here).
    co_return QDesktopServices::openUrl(url);
}
