#pragma once

#include <stdexcept>

// A save of the preferences that did not reach the disk. The in-memory copy holds the change anyway,
// so later reads in this run still see it.
class PreferencesFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    ~PreferencesFailure() override;
};
