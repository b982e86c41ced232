// The shell's QML face, each test file against a container of its own that is signed in to a
// world of fakes (FakeHome.change alters it).
#include "fake_home.h"
#include "quick_test_support.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

class ShellSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        qmlRegisterSingletonType<kivo::fakes::FakeHomeObject>("Kivo.Testing", 1, 0, "FakeHome",
            [](QQmlEngine* engine, QJSEngine*) -> QObject* { return new kivo::fakes::FakeHomeObject(engine); });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        kivo::test::prepareQuickEngine(engine, [](kivo::state::Container& c) { kivo::fakes::useHomeWorld(c, QJsonObject()); });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(shell, ShellSetup)

#include "shell_quick_test.moc"
