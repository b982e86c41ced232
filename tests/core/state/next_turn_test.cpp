/*
 * Queues calls with deferToNextTurn and records what ran in a shared list. The calls run from the
 * event loop after the caller, in queued order, and one whose context has died is dropped.
 */
#include "core/state/next_turn.h"

#include "wait.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using namespace kivo::state;

TEST(NextTurn, RunsAfterTheCallerInOrderAndNotForADestroyedContext)
{
    QObject context;
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    deferToNextTurn(&context, [&] { ran << QStringLiteral("first"); });
    deferToNextTurn(gone.get(), [&] { ran << QStringLiteral("destroyed"); });
    deferToNextTurn(nullptr, [&] { ran << QStringLiteral("application"); });
    deferToNextTurn(&context, [&] {
        ran << QStringLiteral("last");
        // Deferred from within a deferred call: a turn later still.
        deferToNextTurn(&context, [&] { ran << QStringLiteral("nested"); });
    });
    // Dies after its call was queued but before the event loop turns.
    gone.reset();
    EXPECT_TRUE(ran.isEmpty()) << "nothing runs before the caller returns";
    KIVO_WAIT_EQ(ran.size(), 4);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("application"), QStringLiteral("last"), QStringLiteral("nested")}));
}
