#include "core/channel/local_messenger.h"
#include "host_test_util.h"
#include "installed.h"
#include "phone_links.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "wait.h"

using namespace kivo;

TEST(PhoneLinks, OnlyTelCalltoAndSipLinksAreTaken)
{
    const std::pair<const char*, bool> cases[] = {
        {"tel:+98%20912", true}, {"TEL:1", true}, {"Sip:bob@example.org", true}, {"callto:100", true},
        {"https://a@b", false}, {"kivo://provision?server=x&code=y", false}, {"telx:1", false}, {"tel", false},
        {" tel:1", false}, {"/home/me/tel:1", false}, {"", false}, {"sips:bob@x", false},
    };
    for (const auto& [link, taken] : cases)
        EXPECT_EQ(host::isPhoneLink(QString::fromUtf8(link)), taken) << link;
}

TEST(PhoneLinks, OtherLinksAreLoggedAndDropped)
{
    test::LogCapture log;
    host::PhoneLinks links;
    links.open("https://user:secret@example.org/x");
    links.open("tel:100");
    EXPECT_EQ(links.pending(), QStringList{"tel:100"});
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines.first(), "Kivo: ignored a link that is not a phone link (https)");
}

TEST(PhoneLinks, OnlyTheNewestLinksWaitForApp)
{
    channel::LocalMessenger link;
    host::PhoneLinks links;
    links.attach(link.host());
    QStringList expected;
    for (int i = 1; i <= 11; ++i) {
        links.open(QStringLiteral("tel:%1").arg(i));
        if (i > 11 - host::PhoneLinks::kMaxPending)
            expected << QStringLiteral("tel:%1").arg(i);
    }
    EXPECT_EQ(test::callHost(link.app(), "kivo/links", "ready"), QVariant(expected));
}

namespace {

// Scratch XDG folders with a desktop entry for Kivo and one for another phone app.
class ScratchDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(installed("xdg-mime"));
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            saved.append({var, qgetenv(var)});
        qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", root.filePath("etc").toUtf8());
        qputenv("XDG_DATA_HOME", root.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", root.filePath("share").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        writeEntry("kivo.desktop");
        writeEntry("other.desktop");
        writeDefaults("other.desktop");
    }
    void TearDown() override
    {
        for (const auto& [var, value] : saved)
            value.isNull() ? qunsetenv(var) : qputenv(var, value);
    }
    void writeEntry(const QString& name)
    {
        QDir().mkpath(root.filePath("data/applications"));
        QFile f(root.filePath("data/applications/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=/bin/true %U\n"
                "MimeType=x-scheme-handler/tel;x-scheme-handler/callto;x-scheme-handler/sip;\n");
    }
    void writeDefaults(const QString& tel, const QString& callto = "other.desktop",
        const QString& sip = "other.desktop")
    {
        QDir().mkpath(root.filePath("config"));
        QFile f(root.filePath("config/mimeapps.list"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Default Applications]\nx-scheme-handler/tel=%1\nx-scheme-handler/callto=%2\n"
                               "x-scheme-handler/sip=%3\n")
                    .arg(tel, callto, sip)
                    .toUtf8());
    }
    // xdg-mime is a shell script that looks around the desktop on every run: slow on a busy machine.
    QVariant call(const QString& method) { return test::callHost(link.app(), "kivo/links", method, {}, 90000); }

    QTemporaryDir root;
    QList<std::pair<const char*, QByteArray>> saved;
    channel::LocalMessenger link;
    host::PhoneLinks links;
    void attach() { links.attach(link.host()); }
};

} // namespace

TEST_F(ScratchDesktop, MakeDefaultMakesEveryPhoneSchemeOpenKivo)
{
    attach();
    EXPECT_EQ(call("isDefault"), QVariant(false));
    EXPECT_EQ(call("makeDefault"), QVariant(true));
    EXPECT_EQ(call("isDefault"), QVariant(true));
    QFile list(root.filePath("config/mimeapps.list"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray text = list.readAll();
    for (const char* scheme : {"tel", "callto", "sip"})
        EXPECT_TRUE(text.contains(QByteArray("x-scheme-handler/") + scheme + "=kivo.desktop")) << text.constData();
}

TEST_F(ScratchDesktop, IsDefaultNeedsAllThreeSchemes)
{
    attach();
    const std::array<QString, 3> cases[] = {
        {"kivo.desktop", "other.desktop", "other.desktop"},
        {"kivo.desktop", "kivo.desktop", "other.desktop"},
        {"other.desktop", "kivo.desktop", "kivo.desktop"},
    };
    for (const auto& c : cases) {
        writeDefaults(c[0], c[1], c[2]);
        EXPECT_EQ(call("isDefault"), QVariant(false)) << c[0].toStdString() << c[1].toStdString();
    }
    writeDefaults("kivo.desktop", "kivo.desktop", "kivo.desktop");
    EXPECT_EQ(call("isDefault"), QVariant(true));
}

TEST_F(ScratchDesktop, AFailedChangeIsLoggedPerSchemeAndTheAnswerIsTheStateAfterwards)
{
    // The configuration folder is a file, so mimeapps.list cannot be written.
    QFile::remove(root.filePath("config/mimeapps.list"));
    QDir(root.filePath("config")).removeRecursively();
    QFile blocker(root.filePath("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    test::LogCapture log;
    host::PhoneLinks other(QStringLiteral("nothere.desktop"));
    other.attach(link.host());
    EXPECT_EQ(call("makeDefault"), QVariant(false));
    ASSERT_EQ(log.lines.size(), 3) << log.lines.join('\n').toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(log.lines[i].startsWith(QStringLiteral("Kivo: could not handle %1: links: ")
                                                .arg(QStringList{"tel", "callto", "sip"}[i])))
            << log.lines[i].toStdString();
}
