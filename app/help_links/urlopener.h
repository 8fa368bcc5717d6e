#pragma once

#include <QCoroTask>
#include <QUrl>

// Opens a link in an outside application (the system's browser) and answers whether it did. The cards
// go through this seam so that tests can answer yes or no, answer late or never, or throw.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};
