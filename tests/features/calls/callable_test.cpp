// Which parties can be called back, texted or suggested.
#include "features/calls/callable.h"

#include <gtest/gtest.h>

using kivo::calls::callable;

TEST(Callable, AnyNumberButTheWordsForNone)
{
    const struct {
        const char* number;
        bool callable;
    } rows[] = {
        {"09121234567", true},
        {"+98 21 1234 5678", true},
        {"101", true},
        {"*91", true},
        {"sip:sara@kivo.test", true},
        {"alice", true},            // a SIP user by name
        {"Anonymous Coward", true}, // a name that only starts like the word
        {"", false},
        {"  ", false},
        {"Anonymous", false},
        {"anonymous", false},
        {" ANONYMOUS ", false},
        {"Unknown", false},
        {"<unknown>", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(callable(QString::fromUtf8(r.number)), r.callable) << '"' << r.number << '"';
}
