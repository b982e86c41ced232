// What a directory row opens once the root has bound its seams: a click shows the colleague in
// the caller pane (or asks for a caller page where no pane is mounted), and "Message" starts the
// chat through the texting hook on the local server and opens the Inbox on it, or shows the
// server's refusal.
#include "core/navigation/navigation.h"
#include "features/directory/directory_model.h"
#include "features/history/caller_target.h"
#include "features/inbox/inbox_state.h"
#include "provider_test_support.h"
#include "root/directory_seams.h"
#include "root/texting_seams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(DirectorySeams, AClickOpensTheColleagueInThePaneOrAsAPage)
{
    struct Row {
        const char* what;
        int mountedPanes;
        bool inPane;
    };
    const Row rows[] = {{"the wide layout keeps a pane", 1, true}, {"no pane on screen", 0, false}};
    for (const Row& r : rows) {
        ProviderFixture f;
        root::bindDirectorySeams(f.c);
        f.c.notifier(history::mountedCallerPanesProvider).add(r.mountedPanes);
        directory::DirectoryModel model(&f.c);
        model.openCaller(u"Reza Karimi"_s, u"102"_s);

        const std::optional<history::CallerTarget> pane = f.c.read(history::callerTargetProvider);
        const history::CallerPageRequest page = f.c.read(history::callerPagesProvider);
        const std::optional<history::CallerTarget> shown = r.inPane ? pane : page.target;
        ASSERT_TRUE(shown.has_value()) << r.what;
        EXPECT_EQ(shown->number, u"102"_s) << r.what;
        EXPECT_EQ(shown->name, u"Reza Karimi"_s) << r.what;
        EXPECT_TRUE(shown->named) << r.what << ": the directory's name stands as it is";
        EXPECT_FALSE(shown->roomId.has_value()) << r.what;
        EXPECT_EQ(r.inPane ? page.serial : int(pane.has_value()), 0) << r.what << ": opened in one place only";
    }
}

class DirectorySeamsAgainstServer : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        root::bindDirectorySeams(f.c);
        root::bindTextingSeams(f.c);
    }
    QStringList startedWith()
    {
        QStringList out;
        for (const QJsonValue& r : server().requests(u"/api/phone/inbox/conversations"_s)) {
            if (r[u"method"_s].toString() != u"POST"_s)
                continue;
            const QJsonObject body = QJsonDocument::fromJson(r[u"body"_s].toString().toUtf8()).object();
            for (const QJsonValue& name : body[u"usernames"_s].toArray())
                out << name.toString();
        }
        return out;
    }

    ProviderFixture f;
    directory::DirectoryModel model{&f.c};
};

TEST_F(DirectorySeamsAgainstServer, MessageStartsTheChatAndOpensTheInboxOnIt)
{
    // Signed out nothing is asked.
    model.message(u"reza"_s);
    EXPECT_TRUE(startedWith().isEmpty());

    f.signIn(server().address(), server().signIn());
    QSignalSpy failed(&model, &directory::DirectoryModel::failed);
    model.message(u"reza"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.c.read(inbox::pendingChatProvider).has_value(); }, 10000));
    EXPECT_EQ(startedWith(), QStringList{u"reza"_s});
    EXPECT_TRUE(f.c.read(inbox::pendingChatProvider)->startsWith(u"conv-"_s)) << "the server's id";
    EXPECT_EQ(f.c.read(navigation::sectionProvider), navigation::AppSection::voicemail);
    EXPECT_EQ(f.c.read(inbox::inboxKindProvider), inbox::InboxKind::chat);
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(DirectorySeamsAgainstServer, ARefusalIsShownAndOpensNothing)
{
    f.signIn(server().address(), server().signIn());
    f.c.notifier(inbox::inboxKindProvider).set(inbox::InboxKind::voicemail);
    server().script({{"path", "/api/phone/inbox/conversations"}, {"method", "POST"}, {"status", 403},
        {"json", QJsonObject{{"error", "Chat is turned off for your organisation."}}}});
    QSignalSpy failed(&model, &directory::DirectoryModel::failed);
    model.message(u"reza"_s);
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failed.first().first().toString(), u"Chat is turned off for your organisation."_s);
    EXPECT_EQ(f.c.read(navigation::sectionProvider), navigation::AppSection::recents);
    EXPECT_EQ(f.c.read(inbox::inboxKindProvider), inbox::InboxKind::voicemail);
    EXPECT_FALSE(f.c.read(inbox::pendingChatProvider).has_value());
}

} // namespace
