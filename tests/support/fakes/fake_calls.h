#pragma once
// Calls for view tests and the gallery's view fixtures: an engine that shows the calls it is
// given and writes down every operation it is asked for, and the server data around calls
// (directory, rooms, calls on other devices), all read from a fixture's JSON:
//
//   {"calls": [{"id": "c1", "direction": "incoming", "phase": "active", "number": "1203",
//               "name": "Sara", "answered": 83, "held": false, "muted": false, "sipCallId": "a@x",
//               "endReason": "busy", "transfer": {"target": "1205", "status": "failed", "ago": 2}}],
//    "directory": [{"extension": "1203", "displayName": "Sara Ahmadi", "username": "sara"}],
//    "rooms": [<a room as the server sends it>], "notice": "text", "look": "aurora",
//    "elsewhere": [{"id": "1.2", "number": "1203", "name": "", "seconds": 75, "app": true}],
//    "stats": {"remoteLevel": 0.3, "packetsReceived": 100, "packetsLost": 0, "roundTripMs": 40}}
//
// Times are seconds before now.
#include "core/sip/sip_providers.h"
#include "core/state/container.h"

#include <QJsonObject>
#include <QStringList>
#include <memory>

namespace kivo::fakes {

class FakeCallEngine : public sip::IdleSipService {
public:
    using IdleSipService::IdleSipService;
    void show(const QList<sip::CallInfo>& calls) { publishCalls(calls); }

    void call(const QString& number, std::optional<int> line, std::function<void(bool)> done) override;
    void answer(const QString& id) override { ops << "answer " + id; }
    void hangup(const QString& id) override { ops << "hangup " + id; }
    void answerEnding(const QString& id, const QString& ending) override { ops << "answer " + id + " ending " + ending; }
    void setHeld(const QString& id, bool held) override;
    void setMuted(const QString& id, bool muted) override;
    void swap() override { ops << QStringLiteral("swap"); }
    void transfer(const QString& id, const QString& target) override { ops << "transfer " + id + " " + target; }
    void sendDtmf(const QString& id, const QString& tones) override { ops << "dtmf " + id + " " + tones; }
    void dismissEnded(const QString& id) override { ops << "dismiss " + id; }
    void liveStats(const QString& id, std::function<void(std::optional<sip::CallStats>)> done) override;

    QStringList ops; // every operation but the statistics reads, which only count
    std::optional<sip::CallStats> stats;
    int statsReads = 0;

private:
    // Hold and mute change the shown call, as the engine would.
    void change(const QString& id, const sip::CallInfo::Changes& c);
};

sip::CallInfo callFromJson(const QJsonObject& o, const QDateTime& now);

// Puts the fixture's calls and their server data into the container; gives the engine.
std::shared_ptr<FakeCallEngine> useFakeCalls(state::Container& container, const QJsonObject& fixture);
// The fixture's call notice, shown now (it clears itself 4 s later).
void showFixtureNotice(state::Container& container, const QJsonObject& fixture);

} // namespace kivo::fakes
