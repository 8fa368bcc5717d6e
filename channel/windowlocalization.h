#pragma once

#include <QString>

// The window-localisation channel between the application and the program that shows it: the application
// calls `method` with {`titleKey`: <the localised application title>}, the program sets its window's title.
namespace windowlocalization {

inline const QString channelName = QStringLiteral("com.quenby.tandrel/localization");
inline constexpr char method[] = "setLocalization";
inline constexpr char titleKey[] = "title";

} // namespace windowlocalization
