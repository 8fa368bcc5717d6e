#include "preferencesfailure.h"

// Anchors the class's vtable in this file.
PreferencesFailure::~PreferencesFailure() = default;
