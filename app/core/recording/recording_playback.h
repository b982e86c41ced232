#pragma once
// The one engine that plays every recording of the app: call recordings of the history,
// voicemail and feedback clips shown as recordings, and conference recordings with one voice per
// person. At most one recording is open; opening another releases the players of the last.
// Every view that shows a recording reads `Playback` to tell whether its recording is the open
// one. A call that becomes current, or a clip that starts, pauses it.
#include "core/api/call_record.h"
#include "core/audio/audio_player.h"
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace kivo::recording {

using std::chrono::milliseconds;

// Layer id to a value, in layer order (the first layer leads).
template <class T>
using ByLayer = QList<std::pair<QString, T>>;
using LayerGains = ByLayer<double>;
using LayerPaths = ByLayer<QString>; // the server path of each layer's audio

struct Playback {
    LayerGains gains; // empty unless the recording is open in layers
    std::optional<api::CallRecord> call;
    QString title;
    bool loading = false;
    std::optional<QString> error; // stays until another Playback replaces the state
    bool playing = false;
    milliseconds position{0};
    milliseconds duration{0}; // as the player reports it; zero until known
    QString channel = QStringLiteral("mixed");
    double rate = 1.0;
    int viewing = 0; // full players on screen, 0..99

    bool isOf(const api::CallRecord& other) const { return call && call->id == other.id; }
    // The player's duration, else the call's own, else zero.
    milliseconds total() const;
    // The position as a fraction of the total, 0..1; 0 without a total.
    double progress() const;
    // A call is open and it plays or has played some of it.
    bool underway() const;

    bool operator==(const Playback& o) const;
};

class RecordingPlayback : public state::Notifier<Playback> {
public:
    ~RecordingPlayback() override;
    Playback build(state::Ref& ref) override;

    // Opens the call's first recorded channel, then seeks to `start` and plays as asked. The
    // call already open without an error only seeks and plays; one without a channel the player
    // knows opens as failed.
    void open(const api::CallRecord& call, const QString& title, bool autoplay = false,
              std::optional<milliseconds> start = std::nullopt);
    // Opens one player per layer, streamed through the relay and kept in step with the first;
    // each starts at its gain (1 when none is given). The same call already open in layers only
    // takes the new gains, seeks and plays.
    void openLayers(const api::CallRecord& call, const QString& title, const LayerPaths& layers, bool autoplay,
                    const LayerGains& gains, std::optional<milliseconds> start = std::nullopt);
    void play();
    void pause();
    void toggle();
    // Closes the recording and releases its players; the viewing count stays.
    void stop();
    // Every player to `position`, kept inside the recording; playing ones restart there.
    void seek(milliseconds position);
    // The state's rate at once; the players' once no other rate came for `rateSettles`.
    void setRate(double rate);
    // Plays another recorded channel of a single recording from the same position.
    void switchChannel(const QString& channel);
    // New volumes for open layers, each reached by a short fade; unknown layers are ignored.
    void setGains(const LayerGains& gains);
    // One more (or one fewer) full player on screen.
    Playback viewing(bool on);

    // How often layers are brought back in step while they play, and how far one may drift.
    static constexpr milliseconds alignEvery{1500};
    static constexpr milliseconds driftAllowed{90};
    // Rate changes reach the players once no other came for this long.
    static constexpr milliseconds rateSettles{300};
    // A recording that plays but whose position stays put this long has stalled: its players
    // restart where it stands, up to `repairsAllowed` times in a row; then it has failed. One
    // that stands within `endSlack` of its end, or runs on more than that past it, has ended.
    static constexpr milliseconds stallAfter{2000};
    static constexpr int repairsAllowed = 2;
    static constexpr milliseconds endSlack{1000};
    // A fade is this many ticks of this length.
    static constexpr int fadeTicks = 8;
    static constexpr milliseconds fadeTick{20};

private:
    using SourceDone = std::function<void(std::optional<QUrl>, std::optional<QString> apiError)>;
    void sourceOf(const api::CallRecord& call, const QString& channel, SourceDone done);
    std::unique_ptr<audio::AudioPlayer> makePlayer(const QString& id);
    void follow(audio::AudioPlayer* lead);
    void failOpen(quint64 generation, const QString& message);
    // The players are loaded: ends loading (with the length when known), seeks and plays.
    void ready(milliseconds duration, std::optional<milliseconds> start, bool autoplay);
    void release();
    QList<audio::AudioPlayer*> allLayers() const;
    audio::AudioPlayer* layerPlayer(const QString& id) const;
    void fade(const QString& id, double to);
    void startAligning();
    void alignOnce();
    void applyRate();
    // The stall watch: armed while it plays, again whenever the lead's position moves.
    void watch();
    void unwatch();
    void stalled();
    // The lead played to its end: every layer back to the start, paused.
    void finished();

    state::Container* m_container = nullptr;
    std::shared_ptr<state::Clock> m_clock;
    std::unique_ptr<audio::AudioPlayer> m_lead;
    std::map<QString, std::unique_ptr<audio::AudioPlayer>> m_layers; // every layer after the first
    QStringList m_order;                                             // layer ids, the lead's first
    QHash<QString, std::shared_ptr<state::Timer>> m_fades;
    QHash<QString, double> m_volumes; // the volume each layer has reached
    std::shared_ptr<state::Timer> m_align;
    quint64 m_generation = 0;
    bool m_sideChosen = false; // the lead plays a side the user switched to
    std::shared_ptr<state::Timer> m_rateTimer; // a rate waiting for the clicks to settle
    double m_appliedRate = 1.0;                // the rate the players were given
    std::shared_ptr<state::Timer> m_watch;
    std::optional<milliseconds> m_watchedAt; // the lead's position when the watch was armed
    int m_repairs = 0;                       // restarts since the position last moved
};

extern const state::NotifierProvider<RecordingPlayback> recordingPlaybackProvider;

// The texts of the engine's failures.
QString cannotPlayText();
QString cannotPlaySideText();

} // namespace kivo::recording
