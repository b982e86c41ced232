/*
 * Checks how a SessionStore splits a saved session between a JSON file on disk and a credential
 * store, and how it joins the two again. The fixture points the store at a temporary folder and an
 * in-memory credential store, so a test can plant or inspect either side directly. Callback
 * operations go through wait(), which runs the event loop until the answer comes, while the chosen
 * line is read and written synchronously in a file of its own. An empty error string means success
 * throughout. Failures are produced by setting failWith on the shared credential store before the
 * call under test.
 */
#include "core/session/session_store.h"
#include "session_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo::session;
using namespace kivo::session::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A profile with a registrable line holding a SIP password and a TURN credential, and a line
// that cannot register.
QJsonObject profileWithSecrets()
{
    return QJsonDocument::fromJson(R"({
      "user": {"username": "sara", "displayName": "Sara"},
      "device": {"id": "dev-1", "name": "box"},
      "lines": [
        {"id": 1, "extension": "101", "sip": {"wssUrl": "ws://127.0.0.1:1", "domain": "kivo.test",
          "username": "101", "password": "sip-secret-1",
          "iceServers": [{"urls": ["stun:x"]}, {"urls": "turn:y", "username": "u", "credential": "turn-secret-1"}]}},
        {"id": 2, "extension": "150"}
      ]})").object();
}

// Member order matters: store is built from dir and secrets, so both must be declared before it.
class SessionStoreTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // The parent folder must exist already, since opening a file for writing does not create it.
    // ASSERT_TRUE needs a void function and leaves this helper alone, not the calling test.
    void writeRaw(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty bytes, just like an empty file, so callers that
    // look for absent text must first check that something was read.
    QByteArray raw(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A load that never calls back becomes a result with the text "no answer", so a timeout shows
    // up as a failed expectation instead of an empty optional.
    LoadResult load() { return wait<LoadResult>([&](auto cb) { store.load(cb); }).value_or(LoadResult{{}, u"no answer"_s, {}}); }
    QString save(const SavedSession& s) { return wait<QString>([&](auto cb) { store.save(s, cb); }).value_or(u"no answer"_s); }

    QTemporaryDir dir;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    // The "support" subfolder is not created here; a test either makes it with mkpath or relies on
    // the store to do so.
    SessionStore store{dir.path() + "/support"_L1, secrets};
};

TEST_F(SessionStoreTest, SavesSecretsOnlyInTheCredentialStoreAndLoadsThemBack)
{
    const SavedSession s{u"https://kivo.example"_s, u"bearer-token-9"_s, profileWithSecrets()};
    ASSERT_EQ(save(s), QString());

    const QByteArray file = raw(u"support/session.json"_s);
    ASSERT_FALSE(file.isEmpty());
    // The quoted key names are searched for as well as the values, so a key left behind with an
    // emptied value also fails.
    for (const char* secret : {"bearer-token-9", "sip-secret-1", "turn-secret-1", "\"token\"", "\"password\"", "credential"})
        EXPECT_FALSE(file.contains(secret)) << secret;
    // The mask 0x7077 keeps the owner, group and other bits and drops Qt's separate "user" bits,
    // which describe the current user's access. Read and write for the owner give 0x6000; any
    // group or other bit would break the match.
    EXPECT_EQ(int(QFileInfo(store.sessionPath()).permissions() & 0x7077),
        int(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) << "mode 0600";
    EXPECT_EQ(int(QFileInfo(store.folder()).permissions() & 0x7077),
        int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) << "the folder made for it: 0700";
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(store.folder()).entryList(QDir::Files), QStringList{u"session.json"_s});

    const LoadResult back = load();
    ASSERT_TRUE(back.error.isEmpty());
    ASSERT_TRUE(back.session);
    EXPECT_EQ(back.session->server, s.server);
    EXPECT_EQ(back.session->token, s.token);
    EXPECT_EQ(back.session->profile, s.profile) << "passwords and credentials are put back";
}

// Unusable content counts as no session, not as an error. A profile of the wrong type costs the
// profile alone: the server and token still load.
TEST_F(SessionStoreTest, ReadsWhatTheFileHoldsOrNothing)
{
    struct Case {
        const char* name;
        QByteArray file;
        bool loads;
        bool hasProfile;
    };
    const Case cases[] = {
        {"no file", {}, false, false},
        {"not JSON", "{server:", false, false},
        {"a list", "[1]", false, false},
        {"server is a number", R"({"server": 5, "profile": {}})", false, false},
        {"profile is a list", R"({"server": "https://a.example", "profile": [1]})", true, false},
        {"profile is an object", R"({"server": "https://a.example", "profile": {"lines": []}})", true, true},
    };
    // With a token already in place, the outcome of each row depends on the file alone.
    secrets->entries.insert(store.secretKey(), SessionSecrets{u"tok"_s, {}}.encode());
    for (const Case& c : cases) {
        QFile::remove(store.sessionPath());
        QDir().mkpath(store.folder());
        // Empty bytes stand for "no file", so nothing is written for the first row.
        if (!c.file.isEmpty())
            writeRaw(u"support/session.json"_s, c.file);
        const LoadResult r = load();
        EXPECT_TRUE(r.error.isEmpty()) << c.name;
        EXPECT_EQ(r.session.has_value(), c.loads) << c.name;
        if (r.session) {
            EXPECT_EQ(r.session->profile.has_value(), c.hasProfile) << c.name;
        }
    }
}

TEST_F(SessionStoreTest, WithoutATokenNothingIsLoaded)
{
    QDir().mkpath(store.folder());
    writeRaw(u"support/session.json"_s, R"({"server": "https://a.example"})");
    // The credential store works but holds no entry, which means signed out: no session and no
    // failure.
    EXPECT_FALSE(load().session);
    secrets->failWith = u"The keyring is locked"_s;
    const LoadResult r = load();
    EXPECT_FALSE(r.session);
    EXPECT_EQ(r.error, u"The keyring is locked"_s) << "a store failure is not mistaken for signed out";
}

TEST_F(SessionStoreTest, MovesSecretsOfAnOlderFileIntoTheCredentialStoreAtLoad)
{
    QDir().mkpath(store.folder());
    // The token and the profile's secrets sit in the file in plain text, and the credential store
    // starts empty.
    QJsonObject old{{"server", "https://old.example"}, {"token", "old-token"}, {"profile", profileWithSecrets()}};
    writeRaw(u"support/session.json"_s, QJsonDocument(old).toJson());

    const LoadResult r = load();
    ASSERT_TRUE(r.session);
    EXPECT_EQ(r.session->token, u"old-token"_s);
    EXPECT_EQ(r.session->profile, profileWithSecrets());

    const QByteArray file = raw(u"support/session.json"_s);
    for (const char* secret : {"old-token", "sip-secret-1", "turn-secret-1"})
        EXPECT_FALSE(file.contains(secret)) << secret;
    // Looks into the credential store directly, to show that the token was moved there and not
    // merely dropped from the file.
    const auto stored = SessionSecrets::decode(secrets->entries.value(store.secretKey()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->token, u"old-token"_s);
    EXPECT_EQ(load().session->profile, profileWithSecrets()) << "read back from the store next time";
}

TEST_F(SessionStoreTest, EachFolderKeepsItsOwnSecrets)
{
    // Both stores share one credential store, so distinct keys are all that keeps their tokens
    // apart.
    SessionStore other(dir.path() + "/other"_L1, secrets);
    ASSERT_EQ(save(SavedSession{u"https://a.example"_s, u"token-a"_s, std::nullopt}), QString());
    ASSERT_EQ(wait<QString>([&](auto cb) { other.save(SavedSession{u"https://b.example"_s, u"token-b"_s, std::nullopt}, cb); }),
        QString());
    EXPECT_NE(store.secretKey(), other.secretKey());

    ASSERT_EQ(wait<QString>([&](auto cb) { store.clear(cb); }), QString());
    EXPECT_FALSE(load().session);
    const auto kept = wait<LoadResult>([&](auto cb) { other.load(cb); });
    ASSERT_TRUE(kept && kept->session) << "signing out one folder leaves the other signed in";
    EXPECT_EQ(kept->session->token, u"token-b"_s);
}

TEST_F(SessionStoreTest, MovesTheSharedEntryOfAnOlderVersionToTheFoldersOwn)
{
    QDir().mkpath(store.folder());
    writeRaw(u"support/session.json"_s, QJsonDocument(SavedSession{u"https://a.example"_s, {}, profileWithSecrets()}.toJson()).toJson());
    // The token passed to the file's session is empty and nothing is stored under the folder's own
    // key, so "shared-token" can come from this entry alone.
    secrets->entries.insert(SessionStore::sharedSecretKey(),
        SessionSecrets{u"shared-token"_s, SessionSecrets::collect(profileWithSecrets())}.encode());

    const LoadResult r = load();
    ASSERT_TRUE(r.session) << r.error.toStdString();
    EXPECT_EQ(r.session->token, u"shared-token"_s);
    EXPECT_EQ(r.session->profile, profileWithSecrets());
    // Comparing the whole key list proves two things at once: the folder's entry was added and the
    // shared one removed.
    EXPECT_EQ(secrets->entries.keys(), QStringList{store.secretKey()}) << "the shared entry is gone";
    EXPECT_EQ(load().session->token, u"shared-token"_s) << "read from the folder's entry next time";
}

TEST_F(SessionStoreTest, AFailedSecretWriteWritesNoFile)
{
    // The in-memory store now reports this text and inserts nothing. The save must hand the text
    // on and leave no session file without its secrets.
    secrets->failWith = u"no keyring"_s;
    EXPECT_EQ(save(SavedSession{u"https://a.example"_s, u"t"_s, std::nullopt}), u"no keyring"_s);
    EXPECT_FALSE(QFile::exists(store.sessionPath()));
}

TEST_F(SessionStoreTest, ClearRemovesTheSecretsAndBothFilesAndGoesOnAfterFailures)
{
    ASSERT_EQ(save(SavedSession{u"https://a.example"_s, u"t"_s, profileWithSecrets()}), QString());
    ASSERT_EQ(store.saveActiveLine(1, std::nullopt), QString());
    ASSERT_TRUE(QFile::exists(store.activeLinePath()));

    // Removing the secrets now fails, yet both files must still go and the failure must still be
    // reported.
    secrets->failWith = u"no keyring"_s;
    const auto error = wait<QString>([&](auto cb) { store.clear(cb); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(u"no keyring"_s));
    EXPECT_FALSE(QFile::exists(store.sessionPath())) << "every deletion is attempted";
    EXPECT_FALSE(QFile::exists(store.activeLinePath()));

    secrets->failWith.clear();
    // The files are already gone by now, so a missing file must not count as an error when
    // clearing is repeated.
    EXPECT_EQ(wait<QString>([&](auto cb) { store.clear(cb); }), QString());
    EXPECT_TRUE(secrets->entries.isEmpty());
}

TEST_F(SessionStoreTest, ReadsTheChosenLine)
{
    struct Case {
        const char* file;
        ActiveLineChoice expected;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"not json", {}},
        {"[3]", {}},
        {R"({"line": 3})", {std::nullopt, 3}},
        {R"({"line": 3, "caller": "0211"})", {u"0211"_s, 3}},
        {R"({"caller": "0211"})", {u"0211"_s, std::nullopt}},
        {R"({"line": "3"})", {}},
        {R"({"line": 3.5})", {}},
        {R"({"line": 3, "caller": 211})", {}},
    };
    QDir().mkpath(store.folder());
    for (const Case& c : cases) {
        QFile::remove(store.activeLinePath());
        if (c.file)
            writeRaw(u"support/active_line.json"_s, c.file);
        EXPECT_EQ(store.loadActiveLine(), c.expected) << (c.file ? c.file : "missing");
    }
}

TEST_F(SessionStoreTest, WritesTheChosenLineWithACallerOnlyWhenThereIsOne)
{
    // No folder is made here first, so the store has to provide it.
    ASSERT_EQ(store.saveActiveLine(2, std::nullopt), QString());
    // Compares parsed objects, so spacing and key order in the file do not matter, but an extra
    // "caller" key would fail.
    EXPECT_EQ(QJsonDocument::fromJson(raw(u"support/active_line.json"_s)).object(), (QJsonObject{{"line", 2}}));
    ASSERT_EQ(store.saveActiveLine(2, u"0219"_s), QString());
    EXPECT_EQ(QJsonDocument::fromJson(raw(u"support/active_line.json"_s)).object(),
        (QJsonObject{{"line", 2}, {"caller", "0219"}}));
    EXPECT_EQ(int(QFileInfo(store.activeLinePath()).permissions() & 0x7077), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

} // namespace
