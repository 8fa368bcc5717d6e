#pragma once

#include <stdexcept>

// A save of the preferences that did not reach the disk: the write failed (the in-memory copy keeps the
// change all the same), or the file is one the store leaves alone because it could not make sense of it.
class PreferencesFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    ~PreferencesFailure() override;
};
