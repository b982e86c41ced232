/*
 * Checks the desktop entries written for starting at login and for the chosen icon, with the XDG
 * folders pointed at temporary ones so that the real user's files stay out of it. The tests look
 * at the files on disk, at the state that the login item or its channel answers, and at the
 * verdict of desktop-file-validate. An autostart entry in the user's folder takes precedence over
 * a system one of the same name, so the state depends on both places. The scratch folders have to
 * be set up before the code under test looks up its paths.
 */
#include "core/channel/local_messenger.h"
#include "host_test_util.h"
#include "installed.h"
#include "app_icon.h"
#include "desktop_entries.h"
#include "login_item.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Scratch XDG config folders (the user's and one "system" folder) for one test.
class ScratchConfig {
public:
    ScratchConfig()
    {
        // User folders lie under one temporary folder and system folders under the other, so a
        // test can tell which side was written. The subfolders do not exist yet, so each test
        // starts without entries.
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", system.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", system.filePath("share").toUtf8());
    }
    ~ScratchConfig()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }
    // Kivo's own entry, as an install puts it in the user's or the system's data folder.
    void install(bool forUser, const QByteArray& text)
    {
        const QString folder = forUser ? home.filePath("data/applications") : system.filePath("share/applications");
        QDir().mkpath(folder);
        // The file is closed when this local goes out of scope, so the text is on disk once the
        // helper returns.
        QFile f(folder + "/kivo.desktop");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void writeSystemEntry(const QByteArray& text)
    {
        QDir().mkpath(system.filePath("autostart"));
        QFile f(system.filePath("autostart/kivo.desktop"));
        // A failed ASSERT returns from this helper and not from the test that called it, which
        // goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir home;
    QTemporaryDir system;
};

// Returns an empty string for a valid entry and the reason otherwise, so comparing the result with
// QString() prints the validator's complaint when a test fails. A validator that is missing or
// does not run also gives a text and so fails the comparison.
QString validate(const QString& path)
{
    if (!installed("desktop-file-validate"))
        return "desktop-file-validate is not installed";
    QProcess p;
    p.start("desktop-file-validate", {path});
    if (!p.waitForFinished(10000))
        return "desktop-file-validate did not run: " + p.errorString();
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

TEST(DesktopExec, QuotesOnlyWhatTheEntryFormatReserves)
{
    // A space calls for quotes. A percent sign is doubled because a single one starts a field code
    // such as %U, but it needs no quotes. In the last case a lone backslash grows to four: quoting
    // makes it two, and the file's escaping doubles those.
    const std::pair<QString, QString> cases[] = {
        {"/usr/bin/kivo", "/usr/bin/kivo"},
        {"/opt/My Apps/kivo", "\"/opt/My Apps/kivo\""},
        {"/opt/100%/kivo", "/opt/100%%/kivo"},
        // Inside quotes ", `, $ and \ take a backslash; the file's own escaping then doubles
        // every backslash.
        {"/a b/$x\\y\"q`z", "\"/a b/\\\\$x\\\\\\\\y\\\\\"q\\\\`z\""},
    };
    for (const auto& [program, exec] : cases)
        EXPECT_EQ(host::desktopExec(program), exec) << program.toStdString();
}

TEST(LoginItem, SetOnWritesAValidAutostartEntryAndSetOffRemovesIt)
{
    ScratchConfig scratch;
    // The space in the folder's name makes the command need quotes, so the validator sees a quoted
    // Exec line.
    const QString program = scratch.home.filePath("my apps/kivo");
    host::LoginItem item(program);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_TRUE(item.set(true));
    ASSERT_TRUE(QFile::exists(item.userEntryPath()));
    EXPECT_EQ(item.userEntryPath(), scratch.home.filePath("config/autostart/kivo.desktop"));
    EXPECT_EQ(validate(item.userEntryPath()), QString());
    QFile entry(item.userEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The line break at the end makes this match the whole value and not just its beginning.
    EXPECT_TRUE(entry.readAll().contains(("Exec=" + host::desktopExec(program) + "\n").toUtf8()));
    EXPECT_TRUE(item.isEnabled());

    EXPECT_TRUE(item.set(true));
    // The answer is the state after the call and not whether the call worked, so false is what a
    // successful switch-off returns. Repeating either call gives the same answer again.
    EXPECT_FALSE(item.set(false));
    EXPECT_FALSE(QFile::exists(item.userEntryPath()));
    EXPECT_FALSE(item.set(false));
}

TEST(LoginItem, ASystemWideEntryIsSwitchedOffForThisUserOnly)
{
    ScratchConfig scratch;
    scratch.writeSystemEntry("[Desktop Entry]\nType=Application\nName=Kivo\nExec=kivo\n");
    host::LoginItem item("/usr/bin/kivo");
    EXPECT_TRUE(item.isEnabled());
    EXPECT_FALSE(item.set(false));
    // The system's file is not the user's to delete, so switching off leaves an entry in the
    // user's own folder that overrides it. That entry has to be valid too.
    EXPECT_EQ(validate(item.userEntryPath()), QString());
    EXPECT_TRUE(QFile::exists(scratch.system.filePath("autostart/kivo.desktop")));
    EXPECT_TRUE(item.set(true));
}

TEST(LoginItem, EntriesThatDesktopsTreatAsOffCountAsOff)
{
    // Each text carries one of the two keys, so either has to be enough without the other.
    const QByteArray cases[] = {
        "[Desktop Entry]\nType=Application\nName=Kivo\nExec=kivo\nHidden=true\n",
        "[Desktop Entry]\nType=Application\nName=Kivo\nExec=kivo\nX-GNOME-Autostart-enabled=false\n",
    };
    for (const QByteArray& text : cases) {
        ScratchConfig scratch;
        scratch.writeSystemEntry(text);
        EXPECT_FALSE(host::LoginItem("/usr/bin/kivo").isEnabled()) << text.constData();
    }
}

TEST(LoginItemChannel, AnswersTheStateAfterEachCallAndTheVersion)
{
    ScratchConfig scratch;
    channel::LocalMessenger link;
    host::LoginItem item("/usr/bin/kivo");
    auto ch = host::serveLoginItem(link.host(), item);
    auto call = [&](const QString& m, const QVariant& a = {}) { return test::callHost(link.app(), "kivo/login_item", m, a); };
    // The adjacent literals join into one text, the version followed by the build number in
    // brackets.
    EXPECT_EQ(call("version"), QVariant(QStringLiteral(KIVO_VERSION " (" KIVO_BUILD_NUMBER ")")));
    EXPECT_EQ(call("isEnabled"), QVariant(false));
    EXPECT_EQ(call("set", true), QVariant(true));
    EXPECT_EQ(call("isEnabled"), QVariant(true));
    // The item was on before this call, so false shows that the text switched it off and was not
    // simply ignored.
    EXPECT_EQ(call("set", QStringLiteral("true")), QVariant(false)); // anything but a Boolean is off
    // An unknown method answers null, which differs from the false of an item that is off.
    EXPECT_FALSE(call("register").isValid());
}

// The entry starts Kivo as the desktop does (the installed entry's command), not as this run
// happened to start (a build folder).
TEST(LoginItem, StartsKivoAsItsInstalledEntryDoes)
{
    struct Case {
        const char* name;
        const char* installed; // the system's entry's Exec, or none
        QString exec;
    };
    const QString program = "/home/me/src/kivo/build/bin/kivo";
    // %U stands for links handed over at launch. A login hands over none, so the expected commands
    // drop it but keep the quotes around a path with a space.
    const Case cases[] = {
        {"installed", "/usr/bin/kivo %U", "/usr/bin/kivo"},
        {"installed with a quoted path", "\"/opt/My Kivo/kivo\" %U", "\"/opt/My Kivo/kivo\""},
        {"not installed: the program itself", nullptr, program},
    };
    for (const Case& c : cases) {
        ScratchConfig scratch;
        if (c.installed)
            scratch.install(false, QByteArray("[Desktop Entry]\nType=Application\nName=Kivo\nExec=") + c.installed + "\n");
        host::LoginItem item(program);
        ASSERT_TRUE(item.set(true)) << c.name;
        EXPECT_EQ(host::entryValue(item.userEntryPath(), "Exec"), c.exec) << c.name;
        EXPECT_EQ(validate(item.userEntryPath()), QString()) << c.name;
    }
}

// The icon chosen in the settings is the one the launcher and the autostart entry name, and
// Kivo's own comes back for null.
TEST(DesktopIcon, TheChosenIconIsNamedByTheUsersEntries)
{
    ScratchConfig scratch;
    // The second group has no Icon line of its own, so a rewrite that put one there would show in
    // the count further down.
    scratch.install(true, "[Desktop Entry]\nType=Application\nName=Kivo\nExec=kivo %U\nIcon=kivo\nActions=New;\n\n[Desktop Action New]\nName=New\nExec=kivo\n");
    const QString appEntry = scratch.home.filePath("data/applications/kivo.desktop");
    host::LoginItem item("/usr/bin/kivo");
    // Switched on before a picture is chosen, so both entries exist and have to be updated when it
    // arrives.
    ASSERT_TRUE(item.set(true));
    channel::LocalMessenger link;
    // No window is given, since this test looks at the entries and not at a window's icon.
    auto ch = host::serveAppIcon(link.host(), nullptr);
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");

    test::callHost(link.app(), "kivo/app_icon", "set", png);
    const QString picture = host::DesktopIcon::picturePath();
    ASSERT_TRUE(QFile::exists(picture));
    EXPECT_EQ(QImage(picture).pixelColor(32, 32), QColor(Qt::red));
    EXPECT_EQ(host::entryValue(appEntry, "Icon"), picture);
    EXPECT_EQ(host::entryValue(item.userEntryPath(), "Icon"), picture);
    EXPECT_EQ(validate(appEntry), QString());
    QFile entry(appEntry);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // One match in the whole file means that the old line was replaced and not joined by a second
    // one.
    EXPECT_EQ(entry.readAll().count("Icon="), 1) << "the action's group is left alone";
    entry.close();

    // Enabled later, the autostart entry names the chosen icon from the start.
    EXPECT_FALSE(item.set(false));
    EXPECT_TRUE(item.set(true));
    EXPECT_EQ(host::entryValue(item.userEntryPath(), "Icon"), picture);

    for (const QVariant& own : {QVariant(), QVariant(QByteArray("no picture"))}) {
        // The picture is chosen again in each round. Without this the second round would find our
        // own icon already back and prove nothing.
        test::callHost(link.app(), "kivo/app_icon", "set", png);
        test::callHost(link.app(), "kivo/app_icon", "set", own);
        EXPECT_FALSE(QFile::exists(picture));
        // This is an icon name for the theme to look up, where the chosen picture was named by its
        // full path.
        EXPECT_EQ(host::entryValue(appEntry, "Icon"), "kivo");
        EXPECT_EQ(host::entryValue(item.userEntryPath(), "Icon"), "kivo");
    }
}
