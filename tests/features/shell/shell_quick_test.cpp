// The shell's QML face against a container of its own per test file.
#include "quick_test_support.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_ShellPlugin)

class ShellSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine) { kivo::test::prepareQuickEngine(engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(shell, ShellSetup)

#include "shell_quick_test.moc"
