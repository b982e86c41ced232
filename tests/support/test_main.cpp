// Runs GoogleTest inside a Qt application object, so tests can use the event loop,
// timers, sockets and QSignalSpy::wait. The whole executable is one ctest entry, so a skipped
// case fails it: it would otherwise pass unseen among the others.
#include <cstdio>
#include <gtest/gtest.h>

#ifdef KIVO_TEST_GUI
#include <QGuiApplication>
using TestApp = QGuiApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

int main(int argc, char** argv)
{
#ifdef KIVO_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const int skipped = ::testing::UnitTest::GetInstance()->skipped_test_count();
    if (skipped > 0) {
        std::fprintf(stderr, "%d case(s) skipped: a test that cannot run fails\n", skipped);
        return 1;
    }
    return result;
}
