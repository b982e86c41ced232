/*
 * Exercises a store that keeps one JSON document in a file, with each test working in its own
 * temporary folder. The static functions act on the file directly, while read, write and update on
 * a store are jobs that run later in the order they were asked for. A test therefore waits for a
 * callback, for isIdle() or for the end of the store's life before it looks at the bytes. The
 * checks cover damaged input, file permissions, the order of jobs and a store with no path.
 */
#include "core/state/json_store.h"

#include "wait.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kivo::state;

namespace {

// The mask drops the file type and keeps the permission bits. A path that cannot be examined gives
// 0, which matches none of the expected modes.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed assertion returns from this helper only. It marks the test as failed, but the caller
// carries on.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class JsonStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("state.json")) const { return dir.filePath(name); }

    // Turns the callback into a return value by running the event loop until it comes. Having no
    // document is a valid result, so a separate flag tells an answer from a timeout.
    std::optional<QJsonDocument> readAsync(JsonStore& store)
    {
        std::optional<QJsonDocument> got;
        bool done = false;
        store.read([&](std::optional<QJsonDocument> doc) {
            got = doc;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return got;
    }
};

TEST_F(JsonStoreTest, MissingUnreadableOrMalformedFilesReadAsNothing)
{
    // Two expectations are needed because a list is a valid document but not an object, so
    // readDocument accepts it and readObject does not.
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // none: no file at all
        bool document;
        bool object;
    };
    // An empty byte array still creates a file, unlike nullopt. The length 3 is given because the
    // text ends in a zero byte that would otherwise be taken for the terminator.
    const Case cases[] = {
        {"no file", std::nullopt, false, false},
        {"empty", QByteArray(""), false, false},
        {"cut short", QByteArray(R"({"ringtone":)"), false, false},
        {"not text", QByteArray("\xff\xfe\x00", 3), false, false},
        {"a list", QByteArray(R"(["1203"])"), true, false},
        {"an object", QByteArray(R"({"line":1})"), true, true},
    };
    for (const Case& c : cases) {
        // Removes the file of the previous case, or the "no file" case would depend on its place
        // in the table.
        QFile::remove(path());
        if (c.content)
            writeRaw(path(), *c.content);
        EXPECT_EQ(JsonStore::readDocument(path()).has_value(), c.document) << c.name;
        EXPECT_EQ(JsonStore::readObject(path()).has_value(), c.object) << c.name;
        JsonStore store(path());
        EXPECT_EQ(readAsync(store).has_value(), c.document) << c.name;
    }
    // A folder where the file should be reads as no file.
    QFile::remove(path());
    ASSERT_TRUE(QDir().mkdir(path()));
    EXPECT_FALSE(JsonStore::readDocument(path()));
    EXPECT_EQ(JsonStore::readText(path()), QByteArray());
}

// Files as an earlier version wrote them: each is read and, written back unchanged, keeps its
// bytes, so a user's existing files still load and keep their form.
TEST_F(JsonStoreTest, FilesOfTheEarlierVersionLoadAndKeepTheirForm)
{
    const QDir earlier(QStringLiteral(KIVO_TEST_DATA "/earlier_files"));
    const QStringList names = earlier.entryList(QDir::Files);
    // An empty folder would let the loop below pass without checking anything.
    ASSERT_FALSE(names.isEmpty()) << "fixture missing: " << earlier.path().toStdString();
    for (const QString& name : names) {
        const QByteArray before = contentOf(earlier.filePath(name));
        // Works on a copy, so the write below leaves the fixtures as they are.
        writeRaw(path(name), before);
        JsonStore store(path(name));
        const std::optional<QJsonDocument> doc = readAsync(store);
        ASSERT_TRUE(doc.has_value()) << name.toStdString();
        store.write(*doc);
        KIVO_WAIT_FOR(store.isIdle());
        // The comparison is byte for byte, so spacing and key order count as well as the values.
        EXPECT_EQ(contentOf(path(name)), before) << name.toStdString();
    }
}

TEST_F(JsonStoreTest, OnlyTheLatestPendingWriteLandsInAPrivateFile)
{
    // The folder "sub" does not exist yet. The store has to create it, and its mode is checked
    // below.
    const QString file = dir.filePath(QStringLiteral("sub/appearance.json"));
    JsonStore store(file);
    for (int i = 0; i < 20; ++i)
        store.write(QJsonDocument(QJsonArray{i}));
    KIVO_WAIT_FOR(store.isIdle());
    // The loop asks for [0] up to [19] without waiting, and the file must end with the last one.
    EXPECT_EQ(contentOf(file), QByteArray("[19]"));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("sub"))), 0700u) << "the folder made for it is private too";
    // Hidden files are listed too, so a leftover whose name starts with a dot would show.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("appearance.json")})
        << "no temporary file is left behind";
}

// The owner of a store can go at any moment (sign-out, quit): what it asked to write must
// still land, and in order, before anyone else opens the file.
TEST_F(JsonStoreTest, WritesAskedForLandBeforeTheStoreIsGone)
{
    // Repeated because the outcome depends on how far the jobs have got when the store is
    // destroyed.
    for (int round = 0; round < 20; ++round) {
        const QString file = path(QStringLiteral("round-%1.json").arg(round));
        {
            // The inner block ends the store's life with jobs possibly still waiting, so its
            // destructor has to see them through.
            JsonStore store(file);
            store.write(QJsonDocument(QJsonArray{1}));
            store.update([](const QByteArray& current) {
                QJsonArray a = QJsonDocument::fromJson(current).array();
                a.append(2);
                return std::optional<QByteArray>(QJsonDocument(a).toJson(QJsonDocument::Compact));
            });
            store.write(QJsonDocument(QJsonArray{1, 2, 3}));
        }
        // Read without any wait. The jobs lead from [1] to [1,2] to [1,2,3], so a shorter list
        // would mean that one was lost or ran out of order.
        EXPECT_EQ(contentOf(file), QByteArray("[1,2,3]")) << "round " << round;
    }
}

TEST_F(JsonStoreTest, EachJobSeesTheFileAsTheOneBeforeLeftIt)
{
    JsonStore store(path());
    QByteArrayList seen;
    // Adds one key to whatever the file holds at that moment and records the text it was given.
    auto append = [&](const char* key) {
        store.update([&seen, key](const QByteArray& current) {
            seen << current;
            QJsonObject o = QJsonDocument::fromJson(current).object();
            o.insert(QLatin1String(key), true);
            return std::optional<QByteArray>(QJsonDocument(o).toJson(QJsonDocument::Compact));
        });
    };
    store.write(QJsonDocument(QJsonObject{{QStringLiteral("a"), true}}));
    append("b");
    // A plain write asked after an update is not folded into the write before it.
    store.write(QJsonDocument(QJsonObject{{QStringLiteral("c"), true}}));
    append("d");
    // The read is queued behind the four jobs, so once it answers, both updates have run and seen
    // is complete.
    std::optional<QJsonDocument> last = readAsync(store);
    // The first update sees a and adds b. The plain write then replaces the whole file with c, so
    // the second update sees only c and the end result is c and d.
    EXPECT_EQ(seen, (QByteArrayList{R"({"a":true})", R"({"c":true})"}));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->toJson(QJsonDocument::Compact), QByteArray(R"({"c":true,"d":true})"));
}

TEST_F(JsonStoreTest, WithoutAPathNothingIsReadOrWritten)
{
    // Braces are needed: with round brackets this line would declare a function.
    JsonStore store{QString()};
    EXPECT_FALSE(store.hasLocation());
    bool changed = false;
    std::optional<QByteArray> after;
    store.write(QJsonDocument(QJsonObject{{QStringLiteral("a"), 1}}));
    // With no file there is nothing to change, so the first function is not called, but the second
    // still gets an empty text and a waiting caller can go on.
    store.update([&](const QByteArray&) {
        changed = true;
        return std::optional<QByteArray>("{}");
    }, [&](const QByteArray& text) { after = text; });
    EXPECT_FALSE(readAsync(store).has_value());
    ASSERT_TRUE(after.has_value()) << "the caller still hears back";
    EXPECT_EQ(*after, QByteArray());
    EXPECT_FALSE(changed);
    // The direct write reports its failure through a result that is not empty.
    EXPECT_FALSE(JsonStore::writeText(QString(), "{}").isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
