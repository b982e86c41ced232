// The single-instance socket: a later launch hands its links to the running Kivo, and what
// another program streams into the socket is bounded.
#include "single_instance.h"
#include "wait.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kivo::host::SingleInstance;

namespace {

QByteArray handOverOf(const QStringList& links)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << links;
    return payload;
}

TEST(SingleInstance, TakesHandoversAndDropsWhatIsTooLong)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kivo-instance"));
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    QSignalSpy reopened(&running, &SingleInstance::reopened);

    struct Case {
        const char* name;
        QByteArray sent;
        std::optional<QStringList> links; // none: dropped, no reopening
    };
    const QStringList many(2000, QStringLiteral("tel:+989121234567"));
    const Case cases[] = {
        {"links", handOverOf({QStringLiteral("tel:100"), QStringLiteral("sip:bob@example.org")}),
            QStringList{QStringLiteral("tel:100"), QStringLiteral("sip:bob@example.org")}},
        {"no links", handOverOf({}), QStringList()},
        {"not a list: a launch without links", QByteArray("garbage"), QStringList()},
        {"just within the bound", handOverOf(QStringList(1800, QStringLiteral("tel:+98912"))), QStringList(1800, QStringLiteral("tel:+98912"))},
        {"over the bound", handOverOf(many), std::nullopt},
        {"an endless stream", QByteArray(8 * SingleInstance::kMaxHandOverBytes, 'x'), std::nullopt},
    };
    ASSERT_LE(cases[3].sent.size(), SingleInstance::kMaxHandOverBytes);
    ASSERT_GT(cases[4].sent.size(), SingleInstance::kMaxHandOverBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopened.clear();
        QLocalSocket other;
        other.connectToServer(name);
        ASSERT_TRUE(other.waitForConnected(5000));
        other.write(c.sent);
        if (c.links) {
            other.disconnectFromServer();
            KIVO_WAIT_EQ(reopened.size(), 1);
            EXPECT_EQ(reopened.first().at(0).toStringList(), *c.links);
            continue;
        }
        // Cut off by the running Kivo, and nothing comes of it: a proper handover after it is
        // the only one.
        KIVO_WAIT_EQ(other.state(), QLocalSocket::UnconnectedState);
        ASSERT_TRUE(SingleInstance(name).handOver({QStringLiteral("tel:marker")}));
        KIVO_WAIT_EQ(reopened.size(), 1);
        EXPECT_EQ(reopened.first().at(0).toStringList(), QStringList{QStringLiteral("tel:marker")});
    }
}

} // namespace
