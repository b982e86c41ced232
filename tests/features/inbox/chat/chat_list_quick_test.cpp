// The Inbox in QML over a fake conversation list and voicemail (fake_inbox.h) and one fake
// conversation (fake_chat.h): rows open the chat, beside the list when wide and over it when
// narrow, and closing slides it away; a voicemail the search found far down the list flashes.
#include "fake_chat.h"
#include "fake_inbox.h"
#include "features/inbox/inbox_state.h"
#include "quick_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_InboxPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

namespace {

const char* const world = R"({
  "segment": "chat",
  "chats": {"me": "sara", "conversations": [
    {"id": "conv-1", "kind": "direct", "unread": 1, "lastMessageAt": "now-60", "last": {"body": "See you there"},
     "participants": [{"username": "reza", "name": "Reza Karimi"}]},
    {"id": "conv-2", "title": "Design review", "kind": "group", "unread": 0, "lastMessageAt": "now-90000",
     "last": {"body": "Slides"}, "participants": [{"username": "mina", "name": "Mina"}, {"username": "nima", "name": "Nima"}],
     "draft": {"body": "Agenda", "updatedAt": "now-600"}}],
   "drafts": {"conv-2": "Agenda"}}
})";

} // namespace

class ChatListSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        kivo::test::prepareQuickEngine(engine, [](kivo::state::Container& c) {
            kivo::fakes::useFakeChat(c, QJsonObject{{"me", "sara"}, {"generate", QJsonObject{{"count", 30}}},
                {"conversation", QJsonObject{{"id", "conv-1"}, {"kind", "direct"},
                    {"participants", QJsonArray{QJsonObject{{"username", "reza"}, {"name", "Reza Karimi"}}}}}}});
            QJsonObject inbox = QJsonDocument::fromJson(world).object();
            // Forty voicemails a day apart, far more than the list builds at once; the search
            // found the oldest.
            QJsonArray voicemails;
            for (int i = 1; i <= 40; ++i)
                voicemails.append(QJsonObject{{"id", QStringLiteral("vm-%1").arg(i)}, {"callerNumber", "0912000000"},
                    {"timestamp", QStringLiteral("now-%1").arg(i * 86400)}, {"duration", 5}, {"status", "read"}});
            inbox.insert("voicemails", voicemails);
            kivo::fakes::useFakeInbox(c, inbox);
            c.notifier(kivo::inbox::voicemailFoundProvider).show(QStringLiteral("vm-40"));
        });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(chat_list, ChatListSetup)

#include "chat_list_quick_test.moc"
