// The root view with a session that signs in as the test says.
#include "fake_session_object.h"
#include "quick_test_support.h"

#include <QPointer>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_AppPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_OnboardingPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallScreenPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallUiPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_DirectoryPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_RecentsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_InboxPlugin)

namespace {
QPointer<kivo::fakes::FakeSessionObject> current;
} // namespace

class RootSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        qmlRegisterSingletonType<kivo::fakes::FakeSessionObject>("Kivo.Testing", 1, 0, "FakeSession",
            [](QQmlEngine*, QJSEngine*) -> QObject* {
                QQmlEngine::setObjectOwnership(current, QQmlEngine::CppOwnership);
                return current;
            });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        auto fake = std::make_shared<kivo::fakes::FakeSessionController>();
        kivo::test::prepareQuickEngine(engine, [fake](kivo::state::Container& c) { kivo::fakes::useFakeSession(c, fake); });
        current = new kivo::fakes::FakeSessionObject(fake, engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(root, RootSetup)

#include "root_quick_test.moc"
