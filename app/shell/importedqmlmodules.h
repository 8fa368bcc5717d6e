#pragma once

#include <QtQml/qqmlextensionplugin.h>

// The QML modules of the root and of everything it imports, compiled in. Included once by each program
// that shows the root (it links pelmora_screens): the application library and the tests' page fixture.
Q_IMPORT_QML_PLUGIN(PelmoraPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_DevicePagePlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_AdbSetupPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_HelpLinksPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_ThemePlugin)
