/*
 * Takes one secret through KeychainSecretStore: a read before it exists, a write, a read back, two
 * removals and a last read. Each operation is asynchronous and is waited for before the next
 * starts, since every step builds on the state the one before it left.
 */
#include "core/session/secret_store.h"

#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using namespace kivo::session;

namespace {
// Runs one asynchronous store operation to its end.
template <class R, class Op>
R await(Op op)
{
    std::optional<R> out;
    op([&](R r) { out = std::move(r); });
    // The wait runs the event loop so that the callback can arrive; after 10 seconds the test is
    // marked as failed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, 10000));
    return out.value_or(R{});
}
} // namespace

TEST(KeychainSecretStore, WritesReadsAndRemovesInThePrivateKeyring)
{
    KeychainSecretStore store(QStringLiteral("kivo-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    // A non-ASCII letter, a line break and quotes must come back byte for byte.
    const QByteArray secret = QStringLiteral("s3cr3t-é\n{\"token\":1}").toUtf8();

    SecretResult missing = await<SecretResult>([&](auto cb) { store.read(QStringLiteral("session"), cb); });
    ASSERT_TRUE(missing.ok()) << missing.error.toStdString();
    // A missing key is a success without a value, not an error.
    EXPECT_FALSE(missing.value.has_value());

    QString err = await<QString>([&](auto cb) { store.write(QStringLiteral("session"), secret, cb); });
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    SecretResult got = await<SecretResult>([&](auto cb) { store.read(QStringLiteral("session"), cb); });
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value, secret);

    err = await<QString>([&](auto cb) { store.remove(QStringLiteral("session"), cb); });
    EXPECT_TRUE(err.isEmpty());
    // Removing twice is fine: sign-out must never stop half way.
    err = await<QString>([&](auto cb) { store.remove(QStringLiteral("session"), cb); });
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_FALSE(await<SecretResult>([&](auto cb) { store.read(QStringLiteral("session"), cb); }).value);
}
