/*
 * Runs writeFileAtomically and makePrivateFolder on real temporary folders and reads content and
 * permission bits back from disk. An empty returned string means success, otherwise it is the
 * error message. The cases cover new paths, folders and files that were open to others before, and
 * targets that cannot be written.
 */
#include "core/state/private_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace kivo::state;

namespace {

// Gives 0 when stat fails, so a missing path cannot pass for an expected 0600 or 0700.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // The mask drops the file type: a regular file's 0100600 becomes 0600, while setuid, setgid
    // and sticky bits would still show.
    return st.st_mode & 07777;
}

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Runs with a permissive umask, so a folder or file left to the defaults would show it.
class OpenUmask {
public:
    // The umask belongs to the whole process, so the destructor has to put the old one back for
    // the tests that follow.
    OpenUmask() : m_old(::umask(0)) {}
    ~OpenUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(PrivateFile, NewFilesAndTheFoldersMadeForThemArePrivate)
{
    QTemporaryDir dir;
    // Gives the parent mode 0705, which differs from 0700, so tightening the parent by mistake
    // would be noticed.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const unsigned parentMode = modeOf(dir.path());
    const QString path = dir.filePath(QStringLiteral("cache/kivo/clip.wav"));
    OpenUmask open;
    ASSERT_EQ(writeFileAtomically(path, "RIFF"), QString());
    EXPECT_EQ(contentOf(path), QByteArray("RIFF"));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("cache"))), 0700u);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("cache/kivo"))), 0700u);
    EXPECT_EQ(modeOf(dir.path()), parentMode) << "a folder that existed keeps its mode";
}

TEST(PrivateFile, OurFolderIsMadePrivateWhateverItWasBefore)
{
    struct Case {
        const char* name;
        std::function<QString(const QString& folder)> use;
    };
    const Case cases[] = {
        {"made private", [](const QString& folder) { return makePrivateFolder(folder); }},
        {"a file written into it", [](const QString& folder) { return writeFileAtomically(folder + "/session.json", "{}"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QString folder = dir.filePath(QStringLiteral("Kivo"));
        ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        // mkdir is filtered by the umask but chmod is not, so the folder starts at exactly 0755.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        EXPECT_EQ(c.use(folder), QString());
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(dir.path()), 0705u) << "the folder above is not ours";
    }
}

TEST(PrivateFile, ReplacesAnOpenFileWholeAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.json"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the new "{}", so writing over it in place without truncating would leave a
        // visible tail.
        old.write("an older and much longer content");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    ASSERT_EQ(writeFileAtomically(path, "{}"), QString());
    EXPECT_EQ(contentOf(path), QByteArray("{}"));
    EXPECT_EQ(modeOf(path), 0600u);
    // Hidden files are listed too, so a leftover temporary file with a dot name would also be
    // seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("session.json")});
}

TEST(PrivateFile, FailuresNameThePathAndKeepWhatWasThere)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("kept");
    blocker.close();
    // The folder is not empty, so a rename cannot replace it and its content can be checked
    // afterwards.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken/inside")));
    struct Case {
        const char* name;
        QString path;
        QString error; // how the message starts
    } cases[] = {
        {"a folder stands where the file goes", dir.filePath(QStringLiteral("taken")),
         QStringLiteral("Could not write %1").arg(dir.filePath(QStringLiteral("taken")))},
        {"a file stands where a folder goes", dir.filePath(QStringLiteral("plain/sub/f.json")),
         QStringLiteral("Could not create %1").arg(dir.filePath(QStringLiteral("plain/sub")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = writeFileAtomically(c.path, "new");
        // Only the start is compared, which leaves the rest of the message free to vary.
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    }
    EXPECT_EQ(contentOf(blocker.fileName()), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken/inside"))).isDir());
    // Exactly the two original entries: a failed write leaves no temporary file and no half-made
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("plain"), QStringLiteral("taken")}));
}

} // namespace
