/*
 * Checks the store and its ordered JSON object down to the bytes on disk: what counts as readable,
 * how a write merges into the file, who may open it, and what happens without a folder. Reads and
 * writes finish in the background, so the tests wait with readNow or settle before they look at
 * results. Key order is part of what is checked, because a merge must leave the other keys in
 * place.
 */
#include "core/l10n/ordered_json.h"
#include "pref_fixture.h"

#include <QFileInfo>

using namespace kivo::l10n;
using kivo::l10n::test::PrefFixture;

namespace {

using StoreTest = PrefFixture;

// Makes the callback read blocking by running the event loop until it answers or 5000 ms pass. The
// done flag is needed because an empty object is a valid answer and cannot show that the read has
// finished.
OrderedJsonObject readNow(PreferenceStore& store)
{
    OrderedJsonObject got;
    bool done = false;
    store.read([&](const OrderedJsonObject& o) {
        got = o;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    return got;
}

TEST_F(StoreTest, MissingUnreadableOrNonObjectFilesCountAsEmpty)
{
    EXPECT_TRUE(readNow(store).isEmpty());
    // A cut-off object, an array, a plain string, bytes that are not UTF-8 and an empty file. The
    // array and the string are valid JSON, but only an object at the top level counts.
    for (const QByteArray& bytes : {QByteArray("{\"language\":"), QByteArray("[1,2]"), QByteArray("\"fa\""),
             QByteArray("\xff\xfe"), QByteArray()}) {
        writeRaw(bytes);
        EXPECT_TRUE(readNow(store).isEmpty()) << bytes.toStdString();
    }
    // A folder where the file should be cannot be read either.
    QFile::remove(path());
    QDir().mkdir(path());
    EXPECT_TRUE(readNow(store).isEmpty());
}

TEST_F(StoreTest, WriteMergesKeysKeepingTheirFirstOrder)
{
    writeRaw(R"({"digits":"prose", "language":"fa", "extra":{"a":[1,2]}})");
    store.write({{QStringLiteral("language"), QStringLiteral("en")}, {QStringLiteral("appIcon"), QStringLiteral("girih")}});
    ASSERT_TRUE(settle(store));
    // language keeps its second place with the new value, appIcon goes to the end, and the unknown
    // extra survives with its nested list. The space after the comma is gone because the whole
    // file is written anew.
    EXPECT_EQ(fileBytes(), QByteArray(R"({"digits":"prose","language":"en","extra":{"a":[1,2]},"appIcon":"girih"})"));
    EXPECT_EQ(readNow(store).value(QStringLiteral("appIcon")).toString(), QStringLiteral("girih"));
}

TEST_F(StoreTest, AnUnreadableFileIsReplacedByTheWrittenKeys)
{
    writeRaw("not json");
    store.write({{QStringLiteral("keypadLatin"), true}});
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(fileBytes(), QByteArray(R"({"keypadLatin":true})"));
}

TEST_F(StoreTest, FileIsPrivateAndNoTemporaryFileStays)
{
    store.write({{QStringLiteral("liquidGlass"), false}});
    ASSERT_TRUE(settle(store));
    // Qt reports the owner's rights both as Owner and, for the user running the test, as User, so
    // mode 0600 appears as these four flags.
    EXPECT_EQ(QFileInfo(path()).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("language.json")});

    // A support folder that does not exist yet is made private as well.
    PreferenceStore fresh{QDir(dir.path()).filePath(QStringLiteral("support")), QStringLiteral("language.json")};
    fresh.write({{QStringLiteral("liquidGlass"), true}});
    ASSERT_TRUE(settle(fresh));
    // Each hex digit of Qt's flags is one class: owner, user, group, others. The mask keeps all
    // four, and the expected value is 0x7700, with nothing for group or others.
    EXPECT_EQ(QFileInfo(QDir(dir.path()).filePath(QStringLiteral("support"))).permissions() & 0x7777,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

TEST_F(StoreTest, WritesAskedTogetherAllLand)
{
    // Each merge reads the result of the one before: no key is lost to a write running at the
    // same moment (the icon and the holiday skip are written together after a pick).
    for (int i = 0; i < 40; ++i)
        store.write({{QStringLiteral("k%1").arg(i), i}});
    // The 41st write repeats a key, so 40 keys remain and k0 holds the later text instead of 0.
    store.write({{QStringLiteral("k0"), QStringLiteral("last")}});
    ASSERT_TRUE(settle(store));
    const OrderedJsonObject o = readNow(store);
    EXPECT_EQ(o.pairs().size(), 40);
    EXPECT_EQ(o.value(QStringLiteral("k0")).toString(), QStringLiteral("last"));
    EXPECT_EQ(o.value(QStringLiteral("k39")).toInt(), 39);
}

TEST(StoreWithoutFolder, ReadsNothingAndWritesNothing)
{
    PreferenceStore store{QString(), QStringLiteral("language.json")};
    EXPECT_FALSE(store.hasLocation());
    bool wrote = false;
    // The callback runs even though nothing can be saved, so a caller waiting for it still goes
    // on.
    store.write({{QStringLiteral("language"), QStringLiteral("fa")}}, [&] { wrote = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return wrote; }, 5000));
    EXPECT_TRUE(readNow(store).isEmpty());
}

TEST(OrderedJson, ParseAndSerialise)
{
    // b appears twice: it keeps its first place and takes the last value, 2. A null value still
    // counts as a key.
    const auto o = OrderedJsonObject::parse(R"( {"b":1, "a":"x\"y", "c":[{"z":1}], "d":null, "b":2} )");
    ASSERT_TRUE(o.has_value());
    QStringList keys;
    for (const auto& p : o->pairs())
        keys << p.first;
    EXPECT_EQ(keys, (QStringList{"b", "a", "c", "d"}));
    EXPECT_EQ(o->toCompactJson(), QByteArray(R"({"b":2,"a":"x\"y","c":[{"z":1}],"d":null})"));
    EXPECT_FALSE(OrderedJsonObject::parse("[]").has_value());
    EXPECT_FALSE(OrderedJsonObject::parse("{").has_value());
    EXPECT_EQ(OrderedJsonObject::parse(R"({"k\u00e9y":true})")->pairs().at(0).first, QStringLiteral("kéy"));
}

} // namespace
