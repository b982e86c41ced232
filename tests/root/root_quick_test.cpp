// The root view with a session that signs in as the test says, and a desktop coordinator
// whose window form (full or banner) the test sets.
#include "core/call_ui/desktop_shell.h"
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
Q_IMPORT_QML_PLUGIN(Kivo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_RecordingPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_InboxPlugin)

namespace {
QPointer<kivo::fakes::FakeSessionObject> current;

class FakeDesktop : public kivo::call_ui::DesktopShell {
public:
    kivo::call_ui::DesktopMode build(kivo::state::Ref&) override { return kivo::call_ui::DesktopMode::full; }
    void set(kivo::call_ui::DesktopMode mode) { setState(mode); }
};
std::shared_ptr<FakeDesktop> desktop;
} // namespace

// FakeDesktop.banner(), FakeDesktop.full(): the window form the root follows.
class FakeDesktopObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void banner() { desktop->set(kivo::call_ui::DesktopMode::incomingBanner); }
    Q_INVOKABLE void full() { desktop->set(kivo::call_ui::DesktopMode::full); }
};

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
        qmlRegisterSingletonType<FakeDesktopObject>("Kivo.Testing", 1, 0, "FakeDesktop",
            [](QQmlEngine* engine, QJSEngine*) -> QObject* { return new FakeDesktopObject(engine); });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        auto fake = std::make_shared<kivo::fakes::FakeSessionController>();
        desktop = std::make_shared<FakeDesktop>();
        kivo::test::prepareQuickEngine(engine, [fake](kivo::state::Container& c) {
            kivo::fakes::useFakeSession(c, fake);
            c.overrideWith(kivo::call_ui::desktopModeProvider,
                std::make_shared<kivo::state::NotifierProvider<kivo::call_ui::DesktopShell>>(
                    kivo::call_ui::desktopModeProvider.name(), kivo::state::Dispose::Keep, [] { return desktop; }));
        });
        current = new kivo::fakes::FakeSessionObject(fake, engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(root, RootSetup)

#include "root_quick_test.moc"
