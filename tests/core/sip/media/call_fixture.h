#pragma once
// Two media engines in one process, calling each other over loopback in test mode.
#include "core/sip/media/media_engine.h"

#include <QTemporaryDir>

#include <memory>

namespace kivo::media::test {

struct Leg {
    std::unique_ptr<MediaEngine> engine;
    std::unique_ptr<PeerConnection> pc;
    QString record;
    QStringList digits;
    QList<ConnectionState> states;
    QStringList failures;
};

EngineOptions toneOptions(double hz, const QString& record);

// Waits on the event loop for each asynchronous answer (up to `timeoutMs`).
sip::SdpResult offerFrom(PeerConnection& pc, sip::MediaDirection direction, int timeoutMs = 10000);
sip::SdpResult answerFrom(PeerConnection& pc, const QString& offer, sip::MediaDirection direction,
                          int timeoutMs = 10000);
QString applyAnswer(PeerConnection& pc, const QString& answer, int timeoutMs = 10000);
StatsReports statsOf(PeerConnection& pc);
// Sum of a numeric key over the reports of one type.
double sumOf(const StatsReports& reports, const QString& type, const QString& key);
bool hasKey(const StatsReports& reports, const QString& type, const QString& key);

// Seconds of audio a test-mode recording (48 kHz mono) holds so far: the writer keeps the file
// up to date after every buffer.
double recordedSeconds(const QString& path);
// Waits until the recording has grown by this much audio.
bool recordingGrows(const QString& path, double seconds, int timeoutMs = 15000);

class CallPair {
public:
    CallPair(EngineOptions a, EngineOptions b, const sip::MediaOptions& media = {});
    Leg a;
    Leg b;
    // A offers with `direction`, B answers sendrecv, A takes the answer. Empty on success.
    QString negotiate(sip::MediaDirection direction = sip::MediaDirection::SendRecv);
    bool waitConnected(int timeoutMs = 10000);
    void close();

private:
    void watch(Leg& leg);
};

} // namespace kivo::media::test
