#pragma once
// Waiting on the event loop inside GoogleTest. Qt's QTRY_* macros report through QTest and
// never fail a GoogleTest test, so tests use these instead.
#include <QTest>
#include <gtest/gtest.h>

#define KIVO_WAIT_FOR(expr) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, 10000)) << "waited for: " #expr

#define KIVO_WAIT_EQ(a, b)                                                                                   \
    do {                                                                                                     \
        (void)QTest::qWaitFor([&] { return (a) == (b); }, 10000);                                                \
        ASSERT_EQ(a, b);                                                                                     \
    } while (0)
