// The navigation bar's and the loupe tab bar's views under Qt Quick Test.
#include "quick_test_setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_LiquidTabsPlugin)

QUICK_TEST_MAIN_WITH_SETUP(liquid_tabs, kivo::test::QuickTestSetup)
