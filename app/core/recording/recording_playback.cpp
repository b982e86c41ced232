/*
 * Plays one call recording at a time, as a single stream or as several layers with their own
 * gains, and publishes it as a Playback state. open() and openLayers() release the old players,
 * raise m_generation and, once there is an address, end in ready(), which seeks and plays. Answers
 * and failures from an older generation are dropped. The lead player's signals drive the state
 * through follow(), and the other layers are pulled to its position. Clock timers catch stalls,
 * realign layers, fade volumes and delay rate changes; release() cancels them before the players
 * go.
 */
#include "recording_playback.h"

#include "recording_log.h"
#include "recording_rules.h"
#include "recording_wave.h"
#include "core/audio/clip_player.h"
#include "core/audio/media_cache.h"
#include "core/audio/player_factory.h"
#include "core/audio/stream_relay.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"

namespace kivo::recording {

using namespace std::chrono_literals;
using audio::AudioPlayer;

QString cannotPlayText() { return QStringLiteral("Couldn't play this recording."); }
QString cannotPlaySideText() { return QStringLiteral("Couldn't play this side."); }

// The length the player reported wins over the one listed in the record. With no report yet, a
// call listed at 42 s gives 42000 ms; with no call either, the total is 0.
milliseconds Playback::total() const
{
    if (duration > 0ms)
        return duration;
    return call ? milliseconds(call->duration) : 0ms;
}

double Playback::progress() const { return fractionOf(position, total()); }

bool Playback::underway() const { return call && (playing || position > 0ms); }

// Calls are compared by id alone, so two states whose records share an id but differ in other
// fields count as equal. A field added to Playback must be added here too, or a change in it goes
// unseen by this comparison.
bool Playback::operator==(const Playback& o) const
{
    const auto id = [](const Playback& p) { return p.call ? std::optional<QString>(p.call->id) : std::nullopt; };
    return gains == o.gains && id(*this) == id(o) && title == o.title && loading == o.loading && error == o.error
        && playing == o.playing && position == o.position && duration == o.duration && channel == o.channel
        && rate == o.rate && viewing == o.viewing;
}

namespace {

// A fresh state for an opening: the call loading, the viewing count carried over.
Playback opening(const api::CallRecord& call, const QString& title, const QString& channel, int viewing)
{
    // What is not set here, the chosen rate and any error included, returns to Playback's
    // defaults.
    Playback p;
    p.call = call;
    p.title = title;
    p.loading = true;
    p.channel = channel;
    p.viewing = viewing;
    return p;
}

} // namespace

// release() may already have run through onDispose; a second run finds no players or timers left.
RecordingPlayback::~RecordingPlayback() { release(); }

Playback RecordingPlayback::build(state::Ref& ref)
{
    // Kept because the players, addresses and clip state are looked up long after build() has
    // returned.
    m_container = &ref.container();
    m_clock = ref.read(state::clockProvider);
    ref.onDispose([this] { release(); });
    // A call that rings, is placed or is answered takes the speaker: the recording pauses (and
    // is not resumed when the call ends).
    ref.listen(sip::currentCallProvider, [this](const std::optional<sip::CallInfo>& call) {
        if (call && state().playing)
            pause();
    });
    // One half of keeping clips and recordings apart: a clip that starts pauses the recording. The
    // other half is in play(), which stops the clip.
    ref.listen(audio::clipPlayerProvider, [this](const audio::ClipState& clip) {
        if (clip.playing && state().playing)
            pause();
    });
    return Playback{};
}

std::unique_ptr<AudioPlayer> RecordingPlayback::makePlayer(const QString& id)
{
    auto player = m_container->read(audio::playerFactoryProvider)->create(audio::PlayerKind::media);
    player->setObjectName(id);
    player->setReleaseMode(audio::ReleaseMode::stop);
    return player;
}

// `done` may run before this returns (not signed in, or a relay address) or later, once a file has
// been fetched, so callers must have their state and player in place first. It gets an address, or
// nullopt with a message where there is one worth showing.
void RecordingPlayback::sourceOf(const api::CallRecord& call, const QString& channel, SourceDone done)
{
    auto api = m_container->read(session::apiProvider);
    if (!api)
        return done(std::nullopt, QStringLiteral("Not signed in."));
    // Clips built for playing (voicemail, feedback) are fetched once into the private cache;
    // history calls and conference mixes stream through the relay, so they start at once.
    if (call.audioPath && call.kindLabel != QStringLiteral("Conference recording")) {
        recordingFile(api, *m_container->read(audio::mediaCacheProvider), call, channel,
                      [done](api::ApiResult<QString> file) {
                          if (!file) {
                              // Just the API's own messages are passed on for display; other
                              // errors are logged and leave the wording to the caller.
                              qCWarning(recordingLog) << "recording playback:" << file.error().message();
                              return done(std::nullopt, file.error().isApi() ? std::optional(file.error().message())
                                                                             : std::nullopt);
                          }
                          done(QUrl::fromLocalFile(file.value()), std::nullopt);
                      });
        return;
    }
    const QString path = call.audioPath.value_or(api::KivoApi::recordingAudioPath(call.id, channel));
    const auto url = m_container->read(audio::streamRelayProvider)->url(api, path);
    if (!url)
        qCWarning(recordingLog) << "recording playback: the relay could not listen";
    done(url, std::nullopt);
}

// Connects the lead player alone, since the state has one position, one length and one playing
// flag. The lead is also the context object, so the connections end with it, and release() cuts
// them earlier still.
void RecordingPlayback::follow(AudioPlayer* lead)
{
    QObject::connect(lead, &AudioPlayer::positionChanged, lead, [this](milliseconds at) {
        const milliseconds end = state().total();
        if (state().playing && end > 0ms && at > end + endSlack) {
            // A file shorter than its listed length may run on in silence past its end, the
            // player never saying it ended.
            qCInfo(recordingLog) << "recording playback: ran past its end," << at.count() << "ms of" << end.count();
            m_lead->pause();
            return finished();
        }
        // A changed position proves the stream is alive, so the repair count starts over and the
        // stall timer is set anew. Without a running watch, as when paused, a position report just
        // updates the state.
        if (m_watch && at != m_watchedAt) {
            m_repairs = 0;
            watch();
        }
        Playback s = state();
        s.position = at;
        setState(s);
    });
    // The player's own word on whether it plays: a player that stops or stalls by itself is not
    // shown as playing.
    QObject::connect(lead, &AudioPlayer::playingChanged, lead, [this](bool playing) {
        Playback s = state();
        // play() and pause() set the flag before the player reports it, so their echo stops here.
        if (s.playing == playing)
            return;
        s.playing = playing;
        setState(s);
    });
    QObject::connect(lead, &AudioPlayer::durationChanged, lead, [this](milliseconds d) {
        // Zero means the length is not known; storing it would discard a length already learnt.
        if (d <= 0ms)
            return;
        Playback s = state();
        s.duration = d;
        setState(s);
    });
    // At the end every layer goes back to the start, paused, ready to play again.
    QObject::connect(lead, &AudioPlayer::completed, lead, [this] { finished(); });
    // A stream that fails once another side was chosen is that side's failure.
    QObject::connect(lead, &AudioPlayer::failed, lead, [this, generation = m_generation](const QString& message) {
        // The generation is the one at connecting time, while m_sideChosen is read when the
        // failure arrives, so the message fits the source then in use.
        qCWarning(recordingLog) << "recording playback:" << message;
        failOpen(generation, m_sideChosen ? cannotPlaySideText() : cannotPlayText());
    });
}

// Shared end of playing, reached by the completed signal, by a position past the listed end and by
// a stall near it. The state keeps the call and its players, so play() starts again from 0 without
// a new opening.
void RecordingPlayback::finished()
{
    unwatch();
    Playback s = state();
    s.playing = false;
    s.position = 0ms;
    setState(s);
    if (m_align)
        m_align->cancel();
    m_align.reset();
    for (AudioPlayer* p : allLayers()) {
        // The lead has completed or was paused by the caller; the other layers may still be
        // running.
        if (p != m_lead.get())
            p->pause();
        p->seek(0ms);
    }
}

void RecordingPlayback::failOpen(quint64 generation, const QString& message)
{
    // A newer opening or a stop has moved on, and its state must not be marked with this error.
    if (generation != m_generation)
        return;
    unwatch();
    Playback s = state();
    s.loading = false;
    s.playing = false;
    s.error = message;
    setState(s);
}

void RecordingPlayback::open(const api::CallRecord& call, const QString& title, bool autoplay,
                             std::optional<milliseconds> start)
{
    // The same call is reused with its players, so reopening it does not interrupt the sound.
    // After an error the call is opened from scratch, which makes opening it again a retry.
    if (state().isOf(call) && !state().error) {
        if (start)
            seek(*start);
        if (autoplay && !state().playing)
            play();
        return;
    }
    // Raised before anything else, so an address still on its way to the previous opening no
    // longer matches when it arrives.
    const quint64 generation = ++m_generation;
    release();
    const QStringList channels = recordedChannels(call);
    if (channels.isEmpty()) {
        // Nothing the player could play (recordings named only by channels it does not know):
        // the player says so rather than staying silent.
        Playback s;
        s.call = call;
        s.title = title;
        s.error = cannotPlayText();
        s.viewing = state().viewing;
        qCWarning(recordingLog) << "recording playback: no playable channel among" << call.recordings;
        return setState(s);
    }
    setState(opening(call, title, channels.first(), state().viewing));
    // The player must exist before sourceOf(), whose answer can come at once and is dropped when
    // m_lead is null.
    m_lead = makePlayer(QStringLiteral("rec-") + call.id);
    follow(m_lead.get());
    sourceOf(call, channels.first(), [this, generation, autoplay, start, alive = alive()](
                                         std::optional<QUrl> url, std::optional<QString> apiError) {
        // A newer open or a stop released this opening's player already.
        if (alive.expired() || generation != m_generation || !m_lead)
            return;
        if (!url)
            return failOpen(generation, apiError.value_or(cannotPlayText()));
        m_lead->setSource(*url);
        ready(m_lead->duration(), start, autoplay);
    });
}

void RecordingPlayback::openLayers(const api::CallRecord& call, const QString& title, const LayerPaths& layers,
                                   bool autoplay, const LayerGains& gains, std::optional<milliseconds> start)
{
    // Non-empty gains mark a layered opening. The same call opened as a single stream is therefore
    // released and built again as layers.
    if (state().isOf(call) && !state().error && !state().gains.isEmpty()) {
        setGains(gains);
        if (start)
            seek(*start);
        if (autoplay && !state().playing)
            play();
        return;
    }
    auto api = m_container->read(session::apiProvider);
    // Returns before anything is released, so what was open stays as it was.
    if (!api || layers.isEmpty())
        return;
    const quint64 generation = ++m_generation;
    release();

    LayerGains starting;
    for (const auto& [id, path] : layers) {
        double gain = 1.0;
        // A layer without a given gain starts at full volume, and a given one is held to 0 to 1:
        // 1.4 becomes 1.0.
        for (const auto& [gid, g] : gains)
            if (gid == id)
                gain = std::clamp(g, 0.0, 1.0);
        starting.append({id, gain});
    }
    Playback s = opening(call, title, QStringLiteral("mixed"), state().viewing);
    s.gains = starting;
    setState(s);

    // The relay hands out its addresses at once, so every layer is ready in this turn.
    auto relay = m_container->read(audio::streamRelayProvider);
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const auto& [id, path] = layers[i];
        auto player = makePlayer(QStringLiteral("rec-%1-%2").arg(call.id, id));
        const auto url = relay->url(api, path);
        if (!url) {
            qCWarning(recordingLog) << "recording layers: the relay could not listen";
            // Lets go of the layers built so far. release() leaves m_generation alone, so
            // failOpen() still accepts this generation and shows the error.
            release();
            return failOpen(generation, cannotPlayText());
        }
        player->setSource(*url);
        player->setVolume(starting[i].second);
        // m_volumes holds the volume really reached, apart from the gain wished for in the state;
        // fade() starts from it.
        m_volumes.insert(id, starting[i].second);
        m_order << id;
        // The first layer becomes the lead and is kept outside m_layers, though its id still heads
        // m_order.
        if (i == 0) {
            m_lead = std::move(player);
            follow(m_lead.get());
        } else {
            m_layers[id] = std::move(player);
        }
    }
    // No length is known yet, so total() uses the call's listed one until the lead reports its
    // own.
    ready(0ms, start, autoplay);
}

void RecordingPlayback::ready(milliseconds duration, std::optional<milliseconds> start, bool autoplay)
{
    Playback s = state();
    s.loading = false;
    if (duration > 0ms)
        s.duration = duration;
    setState(s);
    // Seeking comes before playing, so the start is not heard first. A start of 0 needs no seek.
    if (start && *start > 0ms)
        seek(*start);
    if (autoplay)
        play();
}

QList<AudioPlayer*> RecordingPlayback::allLayers() const
{
    QList<AudioPlayer*> all;
    if (!m_lead)
        return all;
    all << m_lead.get();
    // m_order is empty for a single stream, which leaves the lead alone in the list. For layers,
    // mid(1) skips the lead, already added.
    for (const QString& id : m_order.mid(1))
        if (auto it = m_layers.find(id); it != m_layers.end())
            all << it->second.get();
    return all;
}

AudioPlayer* RecordingPlayback::layerPlayer(const QString& id) const
{
    if (!m_order.isEmpty() && m_order.first() == id)
        return m_lead.get();
    auto it = m_layers.find(id);
    return it == m_layers.end() ? nullptr : it->second.get();
}

void RecordingPlayback::play()
{
    if (!m_lead)
        return;
    // A clip and a recording never play together.
    auto& clips = m_container->notifier(audio::clipPlayerProvider);
    if (clips.state().clipId)
        clips.stop();
    Playback s = state();
    s.playing = true;
    setState(s);
    // The rate is applied right here, so a delayed change still waiting would be redundant.
    if (m_rateTimer)
        m_rateTimer->cancel();
    m_rateTimer.reset();
    m_appliedRate = s.rate;
    for (AudioPlayer* p : allLayers())
        p->setRate(s.rate);
    // A second loop, so that every layer has its rate before the first one starts and they set off
    // close together.
    for (AudioPlayer* p : allLayers())
        p->play();
    if (m_order.size() > 1)
        startAligning();
    // Pressing play grants the full number of repairs again.
    m_repairs = 0;
    watch();
}

void RecordingPlayback::pause()
{
    // The watch ends first, since a paused player stands still and would be taken for stalled.
    unwatch();
    Playback s = state();
    s.playing = false;
    setState(s);
    if (m_align)
        m_align->cancel();
    m_align.reset();
    for (AudioPlayer* p : allLayers())
        p->pause();
}

void RecordingPlayback::toggle()
{
    if (state().playing)
        pause();
    else
        play();
}

void RecordingPlayback::stop()
{
    // Makes an address still being fetched arrive for an outdated generation, so it cannot touch
    // the idle state.
    ++m_generation;
    release();
    Playback idle;
    idle.viewing = state().viewing;
    setState(idle);
}

Playback RecordingPlayback::viewing(bool on)
{
    Playback s = state();
    // Counts viewers up or down within 0 to 99; closing one more than was opened stays at 0.
    s.viewing = std::clamp(s.viewing + (on ? 1 : -1), 0, 99);
    setState(s);
    return s;
}

void RecordingPlayback::seek(milliseconds position)
{
    Playback s = state();
    // The state holds the clamped position and the players get that same value, so the display and
    // the sound agree.
    s.position = clampPosition(position, s.total());
    setState(s);
    for (AudioPlayer* p : allLayers())
        p->restartAt(s.position);
}

void RecordingPlayback::setRate(double rate)
{
    Playback s = state();
    s.rate = rate;
    setState(s);
    // The players take the rate once the clicks have settled: a playing stream takes a new
    // rate by opening afresh, once for a run of clicks rather than for each. Clicks quickly
    // round the cycle back to the same rate change nothing at all.
    if (m_rateTimer)
        m_rateTimer->cancel();
    m_rateTimer = m_clock->after(rateSettles, [this] {
        m_rateTimer.reset();
        applyRate();
    });
}

void RecordingPlayback::applyRate()
{
    const double rate = state().rate;
    // Clicks that end on the rate in use stop here: at 1.0, going to 1.5 and back before the timer
    // fires leaves the players untouched.
    if (rate == m_appliedRate)
        return;
    m_appliedRate = rate;
    for (AudioPlayer* p : allLayers())
        p->setRate(rate);
    // The layers may take the new rate at slightly different moments, so they are lined up at once
    // rather than at the next round.
    alignOnce();
}

void RecordingPlayback::switchChannel(const QString& channel)
{
    const Playback was = state();
    if (!m_lead || !was.call || channel == was.channel || !recordedChannels(*was.call).contains(channel))
        return;
    Playback s = was;
    s.channel = channel;
    setState(s);
    // Read but not raised: a switch belongs to the current opening and loses its effect when
    // another opening or a stop follows.
    const quint64 generation = m_generation;
    sourceOf(*was.call, channel, [this, generation, was, alive = alive()](std::optional<QUrl> url, std::optional<QString>) {
        if (alive.expired() || generation != m_generation || !m_lead)
            return;
        if (!url) {
            Playback s = state();
            s.error = cannotPlaySideText();
            return setState(s);
        }
        m_sideChosen = true;
        m_lead->setSource(*url);
        m_lead->seek(was.position);
        // The new source gets the rate and starts only if the recording was playing when the
        // switch was asked for; otherwise it waits at the old position.
        if (was.playing) {
            m_appliedRate = state().rate;
            m_lead->setRate(state().rate);
            m_lead->play();
        }
    });
}

void RecordingPlayback::setGains(const LayerGains& gains)
{
    Playback s = state();
    // Empty gains mean a single stream, which has no layers to mix.
    if (s.gains.isEmpty())
        return;
    bool changed = false;
    for (const auto& [id, value] : gains) {
        const double to = std::clamp(value, 0.0, 1.0);
        for (auto& [sid, stored] : s.gains) {
            // Unknown ids match nothing, and a gain that stays the same starts no fade. The new
            // value is stored at once while the volume follows gradually.
            if (sid != id || stored == to)
                continue;
            stored = to;
            changed = true;
            fade(id, to);
        }
    }
    if (changed)
        setState(s);
}

void RecordingPlayback::fade(const QString& id, double to)
{
    AudioPlayer* player = layerPlayer(id);
    if (!player)
        return;
    // A fade still running for this layer would fight the new one over the volume.
    if (auto running = m_fades.take(id))
        running->cancel();
    // From the volume already reached, so a voice toggled twice quickly never jumps.
    const double from = m_volumes.value(id, 1.0);
    auto tick = std::make_shared<std::function<void(int)>>();
    *tick = [this, id, from, to, player, weak = std::weak_ptr(tick)](int k) {
        const double t = double(k) / fadeTicks;
        // Eases in and out: fading from 1 to 0, a quarter of the way gives 0.0625 * 2.5 = 0.156,
        // so the volume is about 0.84; halfway it is exactly 0.5.
        const double v = std::clamp(from + (to - from) * t * t * (3 - 2 * t), 0.0, 1.0);
        player->setVolume(v);
        m_volumes.insert(id, v);
        if (k == fadeTicks) {
            m_fades.remove(id);
            return;
        }
        // The function holds itself weakly, and the pending timer holds it strongly. A strong
        // self-reference would be a cycle that is never freed; this way cancelling and dropping
        // the timer ends the fade.
        if (auto next = weak.lock())
            m_fades.insert(id, m_clock->after(fadeTick, [next, k] { (*next)(k + 1); }));
    };
    m_fades.insert(id, m_clock->after(fadeTick, [tick] { (*tick)(1); }));
}

void RecordingPlayback::startAligning()
{
    if (m_align)
        m_align->cancel();
    // One-shot timer that sets itself again after each round, until pause(), finished() or
    // release() cancels it.
    m_align = m_clock->after(alignEvery, [this] {
        alignOnce();
        startAligning();
    });
}

void RecordingPlayback::alignOnce()
{
    if (!m_lead || m_order.size() < 2)
        return;
    const milliseconds lead = m_lead->position();
    // Small drift is left alone, as each seek can be heard; beyond driftAllowed the layer jumps to
    // the lead, which is itself never moved here.
    for (AudioPlayer* p : allLayers().mid(1))
        if (std::chrono::abs(p->position() - lead) > driftAllowed)
            p->seek(lead);
}

void RecordingPlayback::watch()
{
    unwatch();
    if (!m_lead || !state().playing)
        return;
    // Position to compare with: a report of this same value does not count as progress and leaves
    // the timer running.
    m_watchedAt = m_lead->position();
    m_watch = m_clock->after(stallAfter, [this] {
        m_watch.reset();
        stalled();
    });
}

void RecordingPlayback::unwatch()
{
    if (m_watch)
        m_watch->cancel();
    m_watch.reset();
    m_watchedAt.reset();
}

// Runs when the lead has shown no new position for stallAfter. Near the listed end this counts as
// finishing; elsewhere the players are restarted in place up to repairsAllowed times, and after
// that the recording stops with an error.
void RecordingPlayback::stalled()
{
    const Playback s = state();
    if (!m_lead || !s.playing)
        return;
    const milliseconds at = m_lead->position();
    const milliseconds end = s.total();
    if (end > 0ms && at >= end - endSlack) {
        // A file shorter than its listed length stands at its real end without saying so.
        qCInfo(recordingLog) << "recording playback: ended at" << at.count() << "ms of" << end.count();
        m_lead->pause();
        return finished();
    }
    if (m_repairs < repairsAllowed) {
        // Counts restarts in a row, because follow() sets it back to 0 as soon as the position
        // moves.
        ++m_repairs;
        qCWarning(recordingLog) << "recording playback: stalled at" << at.count() << "ms, restarting there";
        for (AudioPlayer* p : allLayers())
            p->restartAt(at);
        return watch();
    }
    qCWarning(recordingLog) << "recording playback: stalled at" << at.count() << "ms for good";
    pause();
    // Read after pause(), which has changed the state; the copy taken at the top would set playing
    // back to true. The error makes the next open() of this call start afresh.
    Playback failed = state();
    failed.position = at;
    failed.error = cannotPlayText();
    setState(failed);
}

// Puts everything belonging to one opening back to its starting value, but leaves the state and
// m_generation to the caller.
void RecordingPlayback::release()
{
    unwatch();
    m_repairs = 0;
    if (m_align)
        m_align->cancel();
    m_align.reset();
    for (auto& timer : m_fades)
        timer->cancel();
    m_fades.clear();
    m_volumes.clear();
    m_sideChosen = false;
    if (m_rateTimer)
        m_rateTimer->cancel();
    m_rateTimer.reset();
    m_appliedRate = 1.0;
    // Taken first, so nothing reaches a player while the others are let go.
    auto lead = std::move(m_lead);
    auto layers = std::move(m_layers);
    m_layers.clear();
    m_order.clear();
    // Signals are cut before the players are destroyed at the end of this function, so none of
    // them can write into the state of the next opening.
    if (lead)
        lead->disconnect();
    for (auto& [id, p] : layers)
        p->disconnect();
}

const state::NotifierProvider<RecordingPlayback> recordingPlaybackProvider("recordingPlayback");

} // namespace kivo::recording
