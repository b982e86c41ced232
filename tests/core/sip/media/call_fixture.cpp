/*
 * Turns the callback calls of a peer connection into ones that return their result, by running the
 * event loop until the callback comes or time runs out. On top of that, CallPair joins two engines
 * in one process by passing the session descriptions straight from one to the other. A test builds
 * the pair, negotiates, waits for both ends to connect, and then reads statistics, digits or the
 * recordings.
 */
#include "call_fixture.h"

#include <QFileInfo>
#include <QTest>

#include <algorithm>

namespace kivo::media::test {

EngineOptions toneOptions(double hz, const QString& record)
{
    EngineOptions o;
    o.input = InputMode::Tone;
    o.toneHz = hz;
    o.recordPath = record;
    o.loopbackIce = true;
    return o;
}

// A timeout comes back as a result with an error text, so callers need to check only ok().
sip::SdpResult offerFrom(PeerConnection& pc, sip::MediaDirection direction, int timeoutMs)
{
    std::optional<sip::SdpResult> result;
    pc.createOffer(direction, [&](const sip::SdpResult& r) { result = r; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, timeoutMs))
        return sip::SdpResult{{}, QStringLiteral("timed out waiting for the offer")};
    return *result;
}

sip::SdpResult answerFrom(PeerConnection& pc, const QString& offer, sip::MediaDirection direction, int timeoutMs)
{
    std::optional<sip::SdpResult> result;
    pc.createAnswer(offer, direction, [&](const sip::SdpResult& r) { result = r; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, timeoutMs))
        return sip::SdpResult{{}, QStringLiteral("timed out waiting for the answer")};
    return *result;
}

QString applyAnswer(PeerConnection& pc, const QString& answer, int timeoutMs)
{
    // An empty string means success, so the optional is needed to tell that from no reply yet.
    std::optional<QString> result;
    pc.setRemoteAnswer(answer, [&](const QString& e) { result = e; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, timeoutMs))
        return QStringLiteral("timed out applying the answer");
    return *result;
}

StatsReports statsOf(PeerConnection& pc)
{
    std::optional<StatsReports> result;
    pc.getStats([&](const StatsReports& r, const QString&) { result = r; });
    (void)QTest::qWaitFor([&] { return result.has_value(); }, 5000);
    // A timeout gives an empty list and the error text is dropped, so sums over it are 0.
    return result.value_or(StatsReports{});
}

// Reports of 40 and 10 give 50. A missing key adds 0, so use hasKey() to tell it from a real zero.
double sumOf(const StatsReports& reports, const QString& type, const QString& key)
{
    double sum = 0;
    for (const QVariantMap& r : reports)
        if (r.value(QStringLiteral("type")) == type)
            sum += r.value(key).toDouble();
    return sum;
}

bool hasKey(const StatsReports& reports, const QString& type, const QString& key)
{
    for (const QVariantMap& r : reports)
        if (r.value(QStringLiteral("type")) == type && r.contains(key))
            return true;
    return false;
}

CallPair::CallPair(EngineOptions ao, EngineOptions bo, const sip::MediaOptions& media)
{
    a.record = ao.recordPath;
    b.record = bo.recordPath;
    a.engine = std::make_unique<MediaEngine>(ao);
    b.engine = std::make_unique<MediaEngine>(bo);
    a.pc = a.engine->createConnection(media);
    b.pc = b.engine->createConnection(media);
    // Watched before negotiation starts, so the first state changes are recorded too.
    watch(a);
    watch(b);
}

// The slots hold a reference to the leg, so it must stay in place as long as its connection can
// emit.
void CallPair::watch(Leg& leg)
{
    QObject::connect(leg.pc.get(), &PeerConnection::dtmfReceived, [&leg](const QString& d) { leg.digits << d; });
    QObject::connect(leg.pc.get(), &PeerConnection::connectionStateChanged,
                     [&leg](ConnectionState s) { leg.states << s; });
    QObject::connect(leg.pc.get(), &PeerConnection::failed, [&leg](const QString& e) { leg.failures << e; });
}

// Only the offer's direction varies; b answers with SendRecv whatever was offered. Empty means
// success, otherwise the text starts with the step that failed.
QString CallPair::negotiate(sip::MediaDirection direction)
{
    const auto offer = offerFrom(*a.pc, direction);
    if (!offer.ok())
        return QStringLiteral("offer: ") + offer.error;
    const auto answer = answerFrom(*b.pc, offer.sdp, sip::MediaDirection::SendRecv);
    if (!answer.ok())
        return QStringLiteral("answer: ") + answer.error;
    const QString applied = applyAnswer(*a.pc, answer.sdp);
    return applied.isEmpty() ? QString() : QStringLiteral("apply: ") + applied;
}

double recordedSeconds(const QString& path)
{
    // 96044 bytes give 1 second; a missing file gives 0.
    return double(std::max<qint64>(0, QFileInfo(path).size() - 44)) / (48000.0 * 2);
}

// Counts from the length at the time of the call: with 3 seconds recorded and 1 asked for, it
// waits for 4.
bool recordingGrows(const QString& path, double seconds, int timeoutMs)
{
    const double from = recordedSeconds(path);
    return QTest::qWaitFor([&] { return recordedSeconds(path) >= from + seconds; }, timeoutMs);
}

bool CallPair::waitConnected(int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            // Both ends must be connected at the same moment; one that connects and drops again
            // does not count.
            return a.pc->connectionState() == ConnectionState::Connected
                && b.pc->connectionState() == ConnectionState::Connected;
        },
        timeoutMs);
}

void CallPair::close()
{
    a.pc->close();
    b.pc->close();
}

} // namespace kivo::media::test
