// Which renderer `kivo` starts on, and the probe that asks the GL driver what it is.
#include "gl_probe.h"
#include "renderer_choice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace kivo::host;
using namespace std::chrono_literals;

TEST(RendererChoice, SoftwareOnlyOnASoftwareRasteriserWhenNothingWasAskedFor)
{
    const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
    const QString gpu = QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    struct Case {
        const char* name;
        RendererInputs in;
        QString renderer;
        bool probe;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe, no choice", {"", "", "xcb", std::nullopt}, llvmpipe, true, true},
        {"softpipe", {"", "", "xcb", std::nullopt}, QStringLiteral("softpipe"), true, true},
        {"the classic software rasteriser", {"", "", "xcb", std::nullopt}, QStringLiteral("Software Rasterizer"), true, true},
        {"no GL context at all", {"", "", "xcb", std::nullopt}, QString(), true, true},
        {"a graphics card", {"", "", "xcb", std::nullopt}, gpu, true, false},
        {"a graphics card, glass turned off", {"", "", "wayland", false}, gpu, true, false},
        {"llvmpipe, glass turned off", {"", "", "xcb", false}, llvmpipe, true, true},
        {"llvmpipe, glass chosen: the GL path", {"", "", "xcb", true}, llvmpipe, false, false},
        {"the GL path asked for by name", {"rhi", "", "xcb", std::nullopt}, llvmpipe, false, false},
        {"software asked for by name", {"software", "", "xcb", std::nullopt}, gpu, false, false},
        {"the older variable", {"", "opengl", "xcb", std::nullopt}, llvmpipe, false, false},
        {"offscreen chooses for itself", {"", "", "offscreen", std::nullopt}, llvmpipe, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(needsGlProbe(c.in), c.probe) << c.name;
        EXPECT_EQ(useSoftwareRenderer(c.in, c.renderer), c.software) << c.name;
    }
}

TEST(RendererChoice, TheStoredGlassChoiceIsReadFromAppsPreferenceFile)
{
    QTemporaryDir dir;
    const auto write = [&](const QByteArray& bytes) {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("language.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    EXPECT_EQ(storedGlassChoice(dir.path()), std::nullopt) << "no file";
    EXPECT_EQ(storedGlassChoice(QString()), std::nullopt) << "no folder";
    struct Case {
        QByteArray file;
        std::optional<bool> choice;
    };
    const Case cases[] = {
        {R"({"language":"fa","liquidGlass":true})", true},
        {R"({"liquidGlass":false})", false},
        {R"({"liquidGlass":"true"})", std::nullopt},
        {R"({"language":"fa"})", std::nullopt},
        {"{{", std::nullopt},
    };
    for (const Case& c : cases) {
        write(c.file);
        EXPECT_EQ(storedGlassChoice(dir.path()), c.choice) << c.file.constData();
    }
}

// The probe runs a program of its own with KIVO_GL_PROBE set and takes what it prints when it
// ends well; anything else (a failure, a probe that hangs) is no GL.
TEST(GlProbe, TakesWhatTheProbePrintsOnlyWhenItEndsWell)
{
    QTemporaryDir dir;
    const auto script = [&](const char* name, const QByteArray& body) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path.toLocal8Bit();
    };
    struct Case {
        const char* name;
        QByteArray body;
        QString result;
    };
    const Case cases[] = {
        {"names", "[ \"$KIVO_GL_PROBE\" = 1 ] && echo 'llvmpipe (LLVM 15.0.6, 256 bits)'\n",
            QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)")},
        {"nothing", "exit 0\n", QString()},
        {"fails", "echo 'Mesa Intel(R) UHD Graphics'; exit 3\n", QString()},
        {"crashes", "echo 'AMD Radeon'; kill -SEGV $$\n", QString()},
    };
    for (const Case& c : cases) {
        const QByteArray program = script(c.name, c.body);
        GlProbe probe;
        probe.start(program.constData());
        EXPECT_EQ(probe.result(20s), c.result) << c.name;
    }

    // One that hangs is given up on at the limit and stopped with the probe.
    const QString pidFile = QDir(dir.path()).filePath(QStringLiteral("pid"));
    const QByteArray hangs = script("hangs", "echo $$ > '" + pidFile.toLocal8Bit() + "'; exec sleep 60\n");
    pid_t pid = 0;
    {
        GlProbe probe;
        probe.start(hangs.constData());
        for (int i = 0; i < 400 && QFileInfo(pidFile).size() < 2; ++i)
            usleep(50000);
        EXPECT_EQ(probe.result(300ms), QString());
        QFile f(pidFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the hanging probe did not start";
        pid = f.readAll().trimmed().toInt();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(kill(pid, 0), 0) << "still running until the probe goes";
    }
    EXPECT_NE(kill(pid, 0), 0) << "stopped with the probe";

    GlProbe missing;
    missing.start("/nonexistent/kivo");
    EXPECT_EQ(missing.result(1s), QString());
}
