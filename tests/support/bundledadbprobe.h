#pragma once

#include "adb/bundledadb.h"

// The bridge with the steps below its operations open: starting or reusing the server, one exchange,
// the current session, the time limits.
class BundledAdbProbe : public BundledAdb
{
public:
    using BundledAdb::BundledAdb;

    using BundledAdb::currentSession;
    using BundledAdb::exchange;
    using BundledAdb::isClosed;
    using BundledAdb::owned;
    using BundledAdb::setTimeLimits;
};
