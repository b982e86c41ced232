// The room page, its story and the conversation in QML over the gallery's three-voice room
// (no server): players that only log what they are asked and report what a test tells them.
#include "fake_home.h"
#include "fake_rooms.h"
#include "../../../core/recording/playback_fixture.h"
#include "quick_test_setup.h"

#include "core/audio/media_cache.h"
#include "core/audio/player_factory.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_RecordingPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

using namespace kivo;

// FakePlayers in QML: what the engine's players were asked, and positions they report.
class FakePlayersObject : public QObject {
    Q_OBJECT
public:
    explicit FakePlayersObject(std::shared_ptr<recording::test::LoggingPlayers> players)
        : m_players(std::move(players))
    {
    }
    // The newest player of that id says it stands at `ms`; false when there is none.
    Q_INVOKABLE bool report(const QString& id, double ms)
    {
        recording::test::LoggingPlayer* p = m_players->byId(id);
        if (p)
            p->reportPosition(std::chrono::milliseconds(qint64(ms)));
        return p != nullptr;
    }
    Q_INVOKABLE QStringList take() { return m_players->take(); }

private:
    std::shared_ptr<recording::test::LoggingPlayers> m_players;
};

class RoomsSetup : public test::QuickTestSetup {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        test::QuickTestSetup::qmlEngineAvailable(engine);
        QFile file(QStringLiteral(KIVO_SOURCE_DIR "/tools/kivo-gallery/fixtures/room-story.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the room fixture is missing");
        const QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
        state::Container& c = *state::Container::app();
        fakes::useHomeWorld(c, fixture.value(QStringLiteral("home")).toObject());
        fakes::useFakeRooms(c, fixture);
        auto players = std::make_shared<recording::test::LoggingPlayers>();
        c.overrideWith(audio::playerFactoryProvider,
                       state::overrideValue(audio::playerFactoryProvider, std::shared_ptr<audio::PlayerFactory>(players)));
        c.overrideWith(audio::mediaCacheFolderProvider, state::overrideValue(audio::mediaCacheFolderProvider, m_cache.path()));
        auto* fake = new FakePlayersObject(players);
        fake->setParent(engine);
        qmlRegisterSingletonInstance("Kivo.Test.Rooms", 1, 0, "FakePlayers", fake);
    }

private:
    QTemporaryDir m_cache;
};

QUICK_TEST_MAIN_WITH_SETUP(rooms, RoomsSetup)

#include "rooms_quick_test.moc"
