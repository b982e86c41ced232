/*
 * Checks which values can cross a method channel and how calls and replies pair up. The codec
 * tests encode and decode in one step, without a link. The channel tests work over a
 * LocalMessenger, which has a host side and an app side; the two ends of a channel share its name.
 * Delivery waits for the event loop, so these tests invoke first and then wait on a flag that the
 * reply callback sets.
 */
#include "core/channel/local_messenger.h"
#include "core/channel/method_channel.h"
#include "core/channel/method_codec.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include "wait.h"

using namespace kivo::channel;

TEST(MethodCodec, ArgumentsSurviveTheTrip)
{
    const QVariantMap map{{"title", "Missed call"}, {"dark", true}, {"width", 380}, {"height", 72.5},
        {"list", QStringList{"a", "b"}}};
    // The byte array is given its length, 6, because it holds a zero byte: read as a C string it
    // would end after four bytes.
    const QList<QVariant> cases{QVariant(), QVariant(true), QVariant(QStringLiteral("tel:+98 21")),
        QVariant(QStringList{"x", "y"}), QVariant(map), QVariant(QByteArray("\x89PNG\0\1", 6))};
    for (const QVariant& arg : cases) {
        auto call = decodeCall(encodeCall(QStringLiteral("m"), arg));
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->method, QStringLiteral("m"));
        EXPECT_EQ(call->argument, arg) << arg.typeName();
    }
}

// A double passes inside a map, as height 72.5 above, but not as the argument itself: 3.5 arrives
// as an invalid QVariant.
TEST(MethodCodec, UnsupportedValuesTravelAsNull)
{
    // A nested map or a list of numbers is not a channel value.
    const QList<QVariant> badArgs{QVariant(QVariantMap{{"m", QVariantMap{}}}), QVariant(QVariantList{1, 2}), QVariant(3.5)};
    for (const QVariant& arg : badArgs)
        EXPECT_FALSE(decodeCall(encodeCall(QStringLiteral("m"), arg))->argument.isValid());
    // Replies carry only null, bool, string and list of strings.
    EXPECT_FALSE(decodeReply(encodeReply(QVariant(QByteArray("x")))).isValid());
    EXPECT_FALSE(decodeReply(encodeReply(QVariant(QVariantMap{{"a", 1}}))).isValid());
    EXPECT_EQ(decodeReply(encodeReply(QStringList{"a"})), QVariant(QStringList{"a"}));
    // Bytes that cannot be read give no call at all, while an unreadable reply is the same as a
    // null one.
    EXPECT_FALSE(decodeCall(QByteArray("garbage")).has_value());
    EXPECT_FALSE(decodeReply(QByteArray()).isValid());
}

TEST(MethodChannel, ValuesAreCopiedNotShared)
{
    LocalMessenger link;
    MethodChannel host(QStringLiteral("kivo/test"), link.host());
    MethodChannel app(QStringLiteral("kivo/test"), link.app());
    QString received;
    host.setMethodHandler([&](const MethodCall& call, ReplyCallback reply) {
        received = call.argument.toString();
        reply(QStringLiteral("ok"));
    });
    QString text = QStringLiteral("sip:alice@example.org");
    QVariant reply;
    bool replied = false;
    app.invoke(QStringLiteral("open"), text, [&](const QVariant& r) { reply = r; replied = true; });
    text[0] = QLatin1Char('X'); // the sender changes its copy after sending
    EXPECT_FALSE(replied) << "delivery must wait for the event loop";
    KIVO_WAIT_FOR(replied);
    EXPECT_EQ(received, QStringLiteral("sip:alice@example.org"));
    EXPECT_EQ(reply.toString(), QStringLiteral("ok"));
}

TEST(MethodChannel, NoHandlerAnswersNull)
{
    LocalMessenger link;
    MethodChannel app(QStringLiteral("kivo/nobody"), link.app());
    bool replied = false;
    // Starts valid, so the check below proves that the callback was handed a null rather than left
    // unset.
    QVariant reply = QStringLiteral("unset");
    app.invoke(QStringLiteral("anything"), {}, [&](const QVariant& r) { reply = r; replied = true; });
    KIVO_WAIT_FOR(replied);
    EXPECT_FALSE(reply.isValid());
}

TEST(MethodChannel, HandlerAnsweringTwiceRepliesOnce)
{
    LocalMessenger link;
    MethodChannel host(QStringLiteral("kivo/twice"), link.host());
    MethodChannel app(QStringLiteral("kivo/twice"), link.app());
    // Only "m" is answered twice, so the later call stays a plain marker.
    host.setMethodHandler([](const MethodCall& call, ReplyCallback reply) {
        reply(true);
        if (call.method == QStringLiteral("m"))
            reply(false);
    });
    int replies = 0;
    app.invoke(QStringLiteral("m"), {}, [&](const QVariant& r) {
        ++replies;
        EXPECT_EQ(r, QVariant(true));
    });
    // Replies travel in order: once the answer to a later call is in, a second answer to the
    // first would have arrived before it.
    bool later = false;
    app.invoke(QStringLiteral("later"), {}, [&](const QVariant&) { later = true; });
    KIVO_WAIT_FOR(later);
    EXPECT_EQ(replies, 1);
}
