// The dial history: what enters it from the shown call, its order and limit, and its file.
#include "sound_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace kivo::audio::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using Stage = CallView::Stage;

struct DialHistoryTest : ::testing::Test {
    SoundFixture f;

    DialHistory& history() { return f.c.notifier(dialHistoryProvider); }
    QStringList list() { return f.c.read(dialHistoryProvider); }
    bool settled() { return QTest::qWaitFor([&] { return history().settled(); }, 5000); }
    void writeFile(const QByteArray& bytes)
    {
        QFile file(f.path("dial_history.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QJsonDocument file()
    {
        QFile file(f.path("dial_history.json"));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    }
    // Places a call to `number` that shows, then ends and goes away.
    void dial(const QString& id, const QString& number)
    {
        CallView c = call("", true, Stage::dialing);
        c.id = id;
        c.remoteNumber = number;
        f.show(c);
        c.stage = Stage::ended;
        f.show(c);
        f.show(std::nullopt);
    }
};

TEST_F(DialHistoryTest, NewestFirstWithoutRepeats)
{
    list();
    ASSERT_TRUE(settled());
    dial(u"c1"_s, u"1203"_s);
    dial(u"c2"_s, u"1203"_s);
    dial(u"c3"_s, u"1203"_s);
    dial(u"c4"_s, u"1204"_s);
    EXPECT_EQ(list(), (QStringList{"1204", "1203"}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(file().array(), QJsonArray({"1204", "1203"}));
    EXPECT_EQ(QFile(f.path("dial_history.json")).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
}

TEST_F(DialHistoryTest, KeepsTheFiftyNewest)
{
    list();
    ASSERT_TRUE(settled());
    for (int i = 1; i <= 51; ++i)
        history().add(QString::number(1000 + i));
    ASSERT_EQ(list().size(), 50);
    EXPECT_EQ(list().first(), u"1051"_s);
    EXPECT_EQ(list().last(), u"1002"_s);
    ASSERT_TRUE(settled());
    EXPECT_EQ(file().array(), QJsonArray::fromStringList(list()));
}

TEST_F(DialHistoryTest, OnlyNewOutgoingCallsEnterOnce)
{
    list();
    ASSERT_TRUE(settled());
    // An incoming call never enters.
    CallView incoming = call("in", false, Stage::ringing);
    incoming.remoteNumber = u"999"_s;
    f.show(incoming);
    f.show(std::nullopt);
    // An outgoing call that fails at once still does: it was shown while dialling.
    CallView failed = call("out", true, Stage::dialing);
    failed.remoteNumber = u"  1205 "_s;
    f.show(failed);
    failed.stage = Stage::ended;
    f.show(failed);
    f.show(std::nullopt);
    EXPECT_EQ(list(), QStringList{"1205"});
    // The user dials 1206 and then calls 1205 back; becoming shown again later (after a
    // swap) does not record the same call twice.
    CallView other = call("out2", true, Stage::active);
    other.remoteNumber = u"1206"_s;
    f.show(other);
    history().add(u"1207"_s);
    failed.stage = Stage::active;
    f.show(failed);
    f.show(other);
    EXPECT_EQ(list(), (QStringList{"1207", "1206", "1205"}));
}

TEST_F(DialHistoryTest, ABlankNumberIsIgnored)
{
    list();
    ASSERT_TRUE(settled());
    history().add(u"  "_s);
    EXPECT_EQ(list(), QStringList{});
}

TEST_F(DialHistoryTest, LoadsTheTextsOfAnArray)
{
    writeFile(R"([1203, "1204", {"n": 1}, "sip:ali@kivo.test"])");
    list();
    ASSERT_TRUE(settled());
    EXPECT_EQ(list(), (QStringList{"1204", "sip:ali@kivo.test"}));
}

TEST_F(DialHistoryTest, AFileThatIsNoArrayIsReplacedByTheNextCall)
{
    writeFile(R"({"numbers": ["1203"]})");
    list();
    ASSERT_TRUE(settled());
    EXPECT_EQ(list(), QStringList{});
    history().add(u"1204"_s);
    ASSERT_TRUE(settled());
    EXPECT_EQ(file().array(), QJsonArray({"1204"}));
}

// Each account of the device keeps a history that no other account sees. The file an earlier
// version wrote stays where it was, with its bytes, as the history of the first account signed in.
TEST_F(DialHistoryTest, EachAccountKeepsAHistoryOfItsOwn)
{
    const QByteArray earlier = R"(["09121234567","1203"])";
    writeFile(earlier);
    ASSERT_EQ(list(), QStringList{});
    ASSERT_TRUE(settled());
    EXPECT_EQ(list(), (QStringList{"09121234567", "1203"}));

    f.account(u"account-b"_s);
    EXPECT_EQ(list(), QStringList{});
    ASSERT_TRUE(settled());
    EXPECT_EQ(list(), QStringList{}) << "another account never sees the first one's numbers";
    dial(u"c1"_s, u"1204"_s);
    ASSERT_TRUE(settled());
    EXPECT_EQ(history().filePath(), f.path("dial_history_account-b.json"));

    f.account(QString());
    EXPECT_EQ(list(), QStringList{});
    ASSERT_TRUE(settled());
    EXPECT_EQ(history().filePath(), QString()) << "signed out there is no history file";

    f.account(u"account-a"_s);
    list();
    ASSERT_TRUE(settled());
    EXPECT_EQ(list(), (QStringList{"09121234567", "1203"}));
    QFile shared(f.path("dial_history.json"));
    ASSERT_TRUE(shared.open(QIODevice::ReadOnly));
    EXPECT_EQ(shared.readAll(), earlier);

    f.account(u"account-b"_s);
    list();
    ASSERT_TRUE(settled());
    EXPECT_EQ(list(), QStringList{"1204"});
}

} // namespace
} // namespace kivo::audio::test
