// The app-wide settings pages' QML against a world of fakes: no audio devices (the listing
// fails), forty lines in the engine's log, a host that says Kivo does not start at login and
// refuses to change that.
#include "fake_app_settings.h"
#include "quick_test_setup.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

namespace {

class AppPagesSetup : public kivo::test::QuickTestSetup {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        kivo::test::prepareQuickEngine(engine, [](kivo::state::Container& c) {
            QJsonArray log;
            for (int i = 0; i < 40; ++i)
                log.append(QStringLiteral("09:30:%1  line %2").arg(i, 2, 10, QLatin1Char('0')).arg(i));
            kivo::fakes::useFakeAppSettings(c, QJsonObject{{"listError", "no audio service"}, {"isDefault", false},
                {"atLogin", false}, {"version", "1.4.0 (140)"}, {"registration", "registered"},
                {"server", "wss://pbx.example.com:7443/ws"}, {"log", log}});
        });
    }
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(app_settings_pages, AppPagesSetup)

#include "app_pages_quick_test.moc"
