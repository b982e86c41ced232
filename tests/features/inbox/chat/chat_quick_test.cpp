// The chat screen in QML over a fake conversation of 200 messages (fake_chat.h): the list keeps
// what the user reads in place and shows the button back to the latest messages.
#include "fake_chat.h"
#include "quick_test_support.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_InboxPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

class ChatScreenSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        qmlRegisterSingletonType<kivo::fakes::FakeChat>("Kivo.ChatTesting", 1, 0, "FakeChat",
            [](QQmlEngine*, QJSEngine*) -> QObject* {
                QObject* fake = kivo::fakes::fakeChatOf(*kivo::state::Container::app());
                QQmlEngine::setObjectOwnership(fake, QQmlEngine::CppOwnership);
                return fake;
            });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        kivo::test::prepareQuickEngine(engine, [](kivo::state::Container& c) {
            kivo::fakes::useFakeChat(c, QJsonObject{{"me", "sara"}, {"generate", QJsonObject{{"count", 200}}},
                {"conversation", QJsonObject{{"id", "conv-1"}, {"title", "Reza Karimi"}, {"kind", "direct"},
                    {"participants", QJsonArray{QJsonObject{{"username", "reza"}, {"name", "Reza Karimi"}}}}}}});
        });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(chat_screen, ChatScreenSetup)

#include "chat_quick_test.moc"
