#pragma once
// Programs the tests start, all of which scripts/setup installs. A test that needs a missing one
// fails rather than skipping: a machine without it must never report a clean run.
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

inline ::testing::AssertionResult installed(const QString& program)
{
    if (!QStandardPaths::findExecutable(program).isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << program.toStdString() << " is not installed (scripts/setup installs it)";
}
