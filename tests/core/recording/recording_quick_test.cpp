// The recording player's controls in QML over the one engine with fake players: play and pause,
// scrubbing the lanes, the rate and the sides, in both directions.
#include "fake_recording.h"
#include "quick_test_setup.h"

#include "core/state/container.h"

#include <QJsonDocument>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_RecordingPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

// What the fake players were asked, for the tests to read.
class PlayersLog : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QStringList lines() const { return kivo::fakes::fakeRecordingLog(*kivo::state::Container::app()); }
};

class RecordingSetup : public kivo::test::QuickTestSetup {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        kivo::test::QuickTestSetup::applicationAvailable();
        qmlRegisterSingletonType<PlayersLog>("Kivo.Test", 1, 0, "PlayersLog",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new PlayersLog; });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        kivo::test::prepareQuickEngine(engine, [](kivo::state::Container& c) {
            kivo::fakes::useFakeRecording(c, QJsonDocument::fromJson(R"({"waves": {"c-two": {"in": "turns", "out": "early"}}})").object());
        });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(recording_player, RecordingSetup)

#include "recording_quick_test.moc"
