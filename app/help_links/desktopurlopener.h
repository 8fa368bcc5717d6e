#pragma once

#include "urlopener.h"

// The desktop's own opener: the browser registered for https.
class DesktopUrlOpener : public UrlOpener
{
public:
    QCoro::Task<bool> open(QUrl url) override;
};
