// A transcript asked for against the local server: the offer, the request, and the polling that
// follows it from queued to done and then stops.
#include "features/history/rooms/transcript_provider.h"

#include "../../../core/data/provider_test_support.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::testing;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Runs the transcript provider and the request for a transcript against a local server, with a
// clock that moves when a test advances it. Each test listens to one key, then alternates between
// advancing the clock, flushing the container and reading the value, because a due poll starts in
// that flush.
class TranscriptProvider : public LocalServerTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, as signing in needs the server's address.
        LocalServerTest::SetUp();
        f.signIn(server().address(), server().signIn());
    }

    // Waits for the value to settle and folds it into one string; the parentheses keep an error or
    // a missing transcript apart from the server's own statuses.
    QString status(const TranscriptKey& key)
    {
        const auto value = f.settled(transcriptProvider(key));
        if (value.hasError())
            return u"(error) "_s + value.errorMessage();
        if (!value.settled() || !*value.settled())
            return u"(none)"_s;
        return (*value.settled())->status;
    }

    // Reads without waiting, so call it after status(); with no transcript it returns a default
    // one.
    api::Transcript transcript(const TranscriptKey& key)
    {
        const auto value = f.c.read(transcriptProvider(key));
        return value.settled() && *value.settled() ? **value.settled() : api::Transcript{};
    }

    ProviderFixture f;
};

} // namespace

TEST_F(TranscriptProvider, RequestedTranscriptIsPolledUntilDone)
{
    const TranscriptKey key{u"call"_s, u"1765000002.12"_s};
    auto sub = f.c.listen(transcriptProvider(key), [](const auto&) {});
    EXPECT_EQ(status(key), u"none"_s);
    EXPECT_EQ(transcript(key).estimate, 1200);

    // An empty message means success, so "not answered yet" needs a text of its own.
    QString failure = u"(no answer)"_s;
    requestTranscript(f.c, key, [&](QString message) { failure = message; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure != u"(no answer)"_s; }, 10000));
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(status(key), u"queued"_s);

    // Nothing is fetched before the poll falls due.
    f.clock->advance(5900ms);
    f.c.flush();
    EXPECT_FALSE(f.c.read(transcriptProvider(key)).isLoading());
    // 5900 + 100 ms reaches the 6 s poll interval.
    f.clock->advance(100ms);
    f.c.flush();
    EXPECT_EQ(status(key), u"running"_s);
    f.clock->advance(6s);
    f.c.flush();
    EXPECT_EQ(status(key), u"done"_s);
    EXPECT_EQ(transcript(key).lines.size(), 1);

    // A finished transcript is not fetched again.
    f.clock->advance(10min);
    f.c.flush();
    EXPECT_FALSE(f.c.read(transcriptProvider(key)).isLoading());
}

TEST_F(TranscriptProvider, SignedOutHasNoTranscriptAndAsksNothing)
{
    f.signOut();
    const TranscriptKey key{u"call"_s, u"1765000001.11"_s};
    auto sub = f.c.listen(transcriptProvider(key), [](const auto&) {});
    EXPECT_EQ(status(key), u"(none)"_s);
    bool answered = false;
    requestTranscript(f.c, key, [&](QString message) {
        answered = true;
        EXPECT_TRUE(message.isEmpty());
    });
    // Checked without waiting: the callback has to run before requestTranscript returns.
    EXPECT_TRUE(answered);
}
