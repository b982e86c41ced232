/*
 * Checks two pieces of the host from App's side of an in-process messenger. A host channel has to
 * turn a missing handler, an exception and an unfit result into a null reply. Phone links have to
 * wait in a queue until App calls "ready", which returns them, and go out as "open" calls from
 * then on.
 */
#include "core/channel/local_messenger.h"
#include "host_channel.h"
#include "phone_links.h"

#include <QTest>
#include <gtest/gtest.h>
#include "wait.h"
#include <stdexcept>

using namespace kivo;

namespace {
// Calls a host method from App's side and waits for the reply.
QVariant call(channel::BinaryMessenger* app, const QString& ch, const QString& method, const QVariant& arg = {})
{
    channel::MethodChannel c(ch, app);
    bool done = false;
    // A valid text, like the one for a timeout, so a test that expects null cannot pass because no
    // answer came.
    QVariant out = QStringLiteral("no reply");
    c.invoke(method, arg, [&](const QVariant& r) { out = r; done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 2000))
        return QStringLiteral("timed out");
    return out;
}
} // namespace

TEST(HostChannel, UnknownMethodsAndFailuresAnswerNull)
{
    channel::LocalMessenger link;
    host::HostChannel ch(QStringLiteral("kivo/banner"), link.host());
    // The exception has to end inside the channel: the caller sees null and not the message.
    ch.on(QStringLiteral("boom"), [](const QVariant&) -> QVariant { throw std::runtime_error("window is gone"); });
    ch.on(QStringLiteral("echo"), [](const QVariant& a) { return a; });

    EXPECT_FALSE(call(link.app(), QStringLiteral("kivo/banner"), QStringLiteral("nope")).isValid());
    EXPECT_FALSE(call(link.app(), QStringLiteral("kivo/banner"), QStringLiteral("boom")).isValid());
    EXPECT_EQ(call(link.app(), QStringLiteral("kivo/banner"), QStringLiteral("echo"), QStringLiteral("hi")),
        QVariant(QStringLiteral("hi")));
    // An answer that is not a reply value is turned into null rather than an error.
    EXPECT_FALSE(call(link.app(), QStringLiteral("kivo/banner"), QStringLiteral("echo"), QVariantMap{{"a", 1}}).isValid());
}

TEST(PhoneLinks, LinksBeforeReadyAreQueuedInOrderAndHandedOverOnce)
{
    channel::LocalMessenger link;
    host::PhoneLinks links;
    links.attach(link.host());
    links.open(QStringLiteral("tel:+15551234"));
    links.open(QStringLiteral("sip:bob@example.org"));

    QStringList opened;
    channel::MethodChannel app(QStringLiteral("kivo/links"), link.app());
    app.setMethodHandler([&](const channel::MethodCall& c, channel::ReplyCallback reply) {
        if (c.method == QLatin1String("open"))
            opened << c.argument.toString();
        reply({});
    });

    EXPECT_EQ(call(link.app(), QStringLiteral("kivo/links"), QStringLiteral("ready")),
        QVariant(QStringList{"tel:+15551234", "sip:bob@example.org"}));
    // The first "ready" emptied the queue, so the second answers an empty list, which is still a
    // list and not null.
    EXPECT_EQ(call(link.app(), QStringLiteral("kivo/links"), QStringLiteral("ready")), QVariant(QStringList{}));

    links.open(QStringLiteral("callto:100"));
    // The exact match also shows that the two queued links came in the "ready" reply alone and
    // were not sent again as "open" calls.
    KIVO_WAIT_EQ(opened, QStringList{QStringLiteral("callto:100")});
    EXPECT_TRUE(links.pending().isEmpty());
}
