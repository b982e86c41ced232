// The kit's views under Qt Quick Test: how they answer the pointer and the keyboard.
#include "quick_test_setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

QUICK_TEST_MAIN_WITH_SETUP(widgets, kivo::test::QuickTestSetup)
