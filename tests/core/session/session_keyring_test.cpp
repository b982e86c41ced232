// The saved session over the real Secret Service of the test's private keyring.
#include "core/session/session_store.h"
#include "session_test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace kivo::session;
using namespace kivo::session::test;
using namespace Qt::Literals::StringLiterals;

TEST(SessionStoreInKeyring, KeepsTheSecretsInTheKeyringOnlyAndRemovesThemAtClear)
{
    QTemporaryDir dir;
    // A random service name keeps this run's entries apart from those of other runs in the same
    // keyring.
    const QString service = u"kivo-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto keyring = std::make_shared<KeychainSecretStore>(service);
    SessionStore store(dir.path(), keyring);
    // Carries two secrets at different depths, the SIP password and the TURN credential. The é
    // checks that text beyond ASCII survives the way into the keyring and back.
    const QJsonObject profile = QJsonDocument::fromJson(R"({"user": {"username": "sara"}, "lines": [
        {"id": 7, "extension": "101", "sip": {"username": "101", "password": "sip-pw-é",
         "iceServers": [{"urls": "turn:t", "username": "u", "credential": "turn-pw"}]}}]})").object();

    // If no answer comes, wait() holds no value, which is unequal to the empty string of success.
    ASSERT_EQ(wait<QString>([&](auto cb) { store.save(SavedSession{u"https://k.example"_s, u"tok-1"_s, profile}, cb); }), QString());
    QFile f(store.sessionPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    // "sip-pw" is searched without its é, so a leak would be found however that letter was
    // encoded.
    for (const char* secret : {"tok-1", "sip-pw", "turn-pw"})
        EXPECT_FALSE(file.contains(secret)) << secret;

    // A second store (the next start) finds everything again.
    SessionStore next(dir.path(), std::make_shared<KeychainSecretStore>(service));
    const auto loaded = wait<LoadResult>([&](auto cb) { next.load(cb); });
    ASSERT_TRUE(loaded && loaded->session) << (loaded ? loaded->error.toStdString() : "no answer");
    EXPECT_EQ(loaded->session->token, u"tok-1"_s);
    EXPECT_EQ(loaded->session->profile, profile);

    ASSERT_EQ(wait<QString>([&](auto cb) { next.clear(cb); }), QString());
    EXPECT_FALSE(QFile::exists(store.sessionPath()));
    const auto gone = wait<SecretResult>([&](auto cb) { keyring->read(store.secretKey(), cb); });
    // A missing entry is a successful read without a value, which differs from a keyring that
    // failed.
    ASSERT_TRUE(gone && gone->ok());
    EXPECT_FALSE(gone->value.has_value());
}
