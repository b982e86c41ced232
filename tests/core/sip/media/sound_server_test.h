#pragma once
// A local Kivo server test whose players sound on a private PulseAudio server with null devices.
// The sound server starts with the suite, before the first player exists: Qt's audio connects
// to it once per process.
#include "api_test_support.h"
#include "installed.h"
#include "pulse_server.h"

#include <QTemporaryDir>

namespace kivo::media::test {

class SoundServerTest : public kivo::testing::LocalServerTest {
protected:
    static void SetUpTestSuite()
    {
        LocalServerTest::SetUpTestSuite();
        dir = new QTemporaryDir;
        if (installed(QStringLiteral("pulseaudio")))
            pulse = new PulseServer(dir->path());
    }
    static void TearDownTestSuite()
    {
        delete pulse;
        pulse = nullptr;
        delete dir;
        dir = nullptr;
        LocalServerTest::TearDownTestSuite();
    }
    // Fails the test, saying why, when the sound server did not start.
    void SetUp() override
    {
        LocalServerTest::SetUp();
        ASSERT_TRUE(installed(QStringLiteral("pulseaudio"))) << "pulseaudio is needed for the null sink";
        ASSERT_TRUE(pulse && pulse->isRunning()) << (pulse ? pulse->output().toStdString() : std::string());
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline PulseServer* pulse = nullptr;
};

} // namespace kivo::media::test
