#pragma once

#include <QtGlobal>

// How the last batch ended.
struct BatchSummary
{
    qint64 enabledCount = 0;
    qint64 total = 0;

    friend bool operator==(const BatchSummary &, const BatchSummary &) = default;
};
