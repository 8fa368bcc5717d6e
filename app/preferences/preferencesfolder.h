#pragma once

#include <QString>

// The folder that holds the per-user preferences file. On Windows: the roaming application-data folder,
// then the company and the product named by the program's version resource (created there when the
// path is short enough). Elsewhere: $XDG_DATA_HOME (or ~/.local/share), then "com.quenby", "Pelmora".
// Empty when it cannot be determined.
QString preferencesFolder();
