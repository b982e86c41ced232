// The Calls list and the caller pane in QML over a home world of a few calls (no server).
#include "fake_home.h"
#include "features/history/caller_target.h"
#include "quick_test_setup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_RecordingPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

// PaneTargets in QML: opens a room as the Calls rows and the caller page do.
class PaneTargetsObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void openRoom(const QString& roomId, const QString& callId, const QString& title)
    {
        kivo::history::openRoom(*kivo::state::Container::app(), roomId, callId, title);
    }
};

// The gallery's Calls fixture is the world: the views see what the pictures show.
class RecentsSetup : public kivo::test::QuickTestSetup {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        kivo::test::QuickTestSetup::qmlEngineAvailable(engine);
        QFile file(QStringLiteral(KIVO_SOURCE_DIR "/tools/kivo-gallery/fixtures/recents-list.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the Calls fixture is missing");
        const QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
        kivo::fakes::useHomeWorld(*kivo::state::Container::app(), fixture.value(QStringLiteral("home")).toObject());
        auto* panes = new PaneTargetsObject(engine);
        qmlRegisterSingletonInstance("Kivo.Test.Panes", 1, 0, "PaneTargets", panes);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(recents, RecentsSetup)

#include "recents_quick_test.moc"
