/*
 * Keeps one player's view in step with the shared engine and turns its presses into engine calls.
 * Engine announcements, a new call and drag steps all pass through refresh(), which rebuilds
 * m_view from the engine's state, the call and the drag; the getters and actions then work from
 * that snapshot. The waveform takes its own path: watchWave() subscribes to the peaks for the call
 * and bar count, and peaksChanged() derives the talk split from them. An action on a call the
 * engine does not hold opens it first, except the rate, which needs a live call.
 */
#include "recording_player_model.h"

#include "recording_call.h"
#include "recording_rules.h"
#include "wave_peaks.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/state/next_turn.h"

#include <cmath>

namespace kivo::recording {

using namespace std::chrono_literals;

PlayerView playerView(const Playback& engine, const api::CallRecord& call, std::optional<double> drag)
{
    PlayerView v;
    v.live = engine.isOf(call);
    v.loading = v.live && engine.loading;
    v.error = v.live ? engine.error : std::nullopt;
    v.playing = v.live && engine.playing;
    // A resting player counts as ready, so it can be dragged or skipped before the engine has
    // opened its call.
    v.ready = !v.loading && !v.error;
    // The call's own length stands in until the player reports one, which gives a resting player a
    // scale to drag on.
    v.duration = v.live && engine.duration > 0ms ? engine.duration : milliseconds(call.duration);
    const milliseconds position = v.live ? engine.position : 0ms;
    // Set before the shown time, which is derived from it while dragging: 0.25 of 60000 ms shows
    // 15000 ms.
    v.progress = drag ? std::clamp(*drag, 0.0, 1.0) : fractionOf(position, v.duration);
    v.shown = drag ? milliseconds(std::llround(double(v.duration.count()) * v.progress)) : position;
    const QStringList channels = recordedChannels(call);
    v.channel = v.live ? engine.channel : channels.value(0);
    v.rate = v.live ? engine.rate : 1.0;
    return v;
}

QString remainingText(const PlayerView& v)
{
    // The position can run past a length taken from the call, so what is left stops at zero
    // instead of going negative.
    if (v.playing || v.shown > 0ms)
        return QStringLiteral("-") + l10n::formatDuration(std::max(0ms, v.duration - v.shown));
    return l10n::formatDuration(v.duration);
}

RecordingPlayerModel::RecordingPlayerModel(QObject* parent)
    : RecordingPlayerModel(state::Container::app(), parent)
{
}

RecordingPlayerModel::RecordingPlayerModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container the model stays at rest; each action that reaches the engine checks for
    // one first.
    if (!m_container)
        return;
    listen(recordingPlaybackProvider, [this](const Playback&) { refresh(); });
}

RecordingPlayerModel::~RecordingPlayerModel()
{
    // Gives back the count taken in shown(); a model that was never shown took none.
    if (m_viewing && m_container)
        engine().viewing(false);
}

RecordingPlayback& RecordingPlayerModel::engine() const { return m_container->notifier(recordingPlaybackProvider); }

void RecordingPlayerModel::setCall(const QVariant& call)
{
    const api::CallRecord c = recordingCallOf(call);
    // The same call handed over again must not cut off a drag or fetch the waveform anew. Only the
    // fields compared here count as a change, so a player that comes to depend on another field
    // needs it in this test too. The null check lets the first call through even when it equals an
    // empty record.
    if (c.id == m_call.id && c.recordings == m_call.recordings && c.audioPath == m_call.audioPath
        && c.duration == m_call.duration && c.direction == m_call.direction && !m_callValue.isNull())
        return;
    m_callValue = call;
    m_call = c;
    m_drag.reset();
    // A drag or a side waiting to be switched to belongs to the former call and must not reach the
    // new one.
    m_pendingChannel.reset();
    watchWave();
    Q_EMIT callChanged();
    refresh();
}

void RecordingPlayerModel::setSlim(bool slim)
{
    if (slim == m_slim)
        return;
    m_slim = slim;
    watchWave();
    Q_EMIT callChanged();
}

void RecordingPlayerModel::watchWave()
{
    // The bar count is part of what is subscribed to, so a change of slim needs a new subscription
    // as much as a change of call does.
    const int bins = m_slim ? 52 : 110;
    m_placeholder = placeholderBars(m_call.id, bins);
    m_peaks.clear();
    m_waveSub.close();
    if (m_container && !m_call.id.isEmpty()) {
        m_waveSub = m_container->listen(recordingWaveProvider(RecordingWave{m_call, bins}),
            [this](const state::AsyncValue<WavePeaks>& v) {
                // While the peaks load, or when they fail, the map is empty and the bars fall back
                // to the placeholder.
                m_peaks = v.isData() ? *v.settled() : WavePeaks{};
                peaksChanged();
            }, true);
    }
    // Needed even without a subscription: with an empty id nothing else would tell the view that
    // the old bars are gone.
    peaksChanged();
}

void RecordingPlayerModel::peaksChanged()
{
    const QList<double>* in = peaks(QStringLiteral("in"));
    const QList<double>* out = peaks(QStringLiteral("out"));
    // A share needs both sides decoded; with one lane the split stays empty and the percentages
    // read -1.
    const std::optional<double> share = in && out && twoLanes() ? talkShare(*in, *out) : std::nullopt;
    m_split = share ? std::optional(shareSplit(*share)) : std::nullopt;
    Q_EMIT wavesChanged();
}

void RecordingPlayerModel::refresh()
{
    if (!m_container)
        return;
    m_view = playerView(m_container->read(recordingPlaybackProvider), m_call, m_drag);
    // A side asked for before the engine held the call is switched to once it has opened it.
    if (m_pendingChannel && (!m_view.live || m_view.error))
        m_pendingChannel.reset();
    if (m_pendingChannel && m_view.live && !m_view.loading) {
        // Taken out before the deferral, so that further announcements in the meantime do not
        // schedule the switch again.
        const QString channel = *std::exchange(m_pendingChannel, std::nullopt);
        // Not from inside the engine's own announcement.
        state::deferToNextTurn(this, [this, channel] {
            // Checked anew, because by the next turn the engine may hold another recording or have
            // failed.
            if (m_view.live && !m_view.error)
                engine().switchChannel(channel);
        });
    }
    Q_EMIT changed();
}

QString RecordingPlayerModel::error() const { return m_view.error ? l10n::tr(*m_view.error) : QString(); }

QString RecordingPlayerModel::shownText() const { return l10n::formatDuration(m_view.shown); }

QString RecordingPlayerModel::leftText() const
{
    return QStringLiteral("-") + l10n::formatDuration(std::max(0ms, m_view.duration - m_view.shown));
}

QString RecordingPlayerModel::inName() const { return l10n::tr(sideNames(m_call.direction).first); }

QString RecordingPlayerModel::outName() const { return l10n::tr(sideNames(m_call.direction).second); }

QString RecordingPlayerModel::rateText() const { return rateLabel(m_view.rate) + QStringLiteral("×"); }

bool RecordingPlayerModel::twoLanes() const { return waveChannels(m_call).size() == 2; }

const QList<double>* RecordingPlayerModel::peaks(const QString& channel) const
{
    auto it = m_peaks.find(channel);
    return it == m_peaks.end() ? nullptr : &*it;
}

static QVariantList toList(const QList<double>& bars)
{
    QVariantList out;
    out.reserve(bars.size());
    for (double b : bars)
        out << b;
    return out;
}

QVariantList RecordingPlayerModel::upperBars() const
{
    const QStringList lanes = waveChannels(m_call);
    // The first lane is "in" when both sides were recorded, else the only channel drawn, such as
    // "mixed".
    const QList<double>* real = lanes.isEmpty() ? nullptr : peaks(lanes.first());
    return toList(real ? *real : m_placeholder);
}

QVariantList RecordingPlayerModel::lowerBars() const
{
    if (!twoLanes())
        return {};
    const QList<double>* real = peaks(QStringLiteral("out"));
    return toList(real ? *real : m_placeholder);
}

bool RecordingPlayerModel::realBars() const
{
    const QStringList lanes = waveChannels(m_call);
    return !lanes.isEmpty() && peaks(lanes.first());
}

QList<double> RecordingPlayerModel::turns() const
{
    const QList<double>* in = peaks(QStringLiteral("in"));
    const QList<double>* out = peaks(QStringLiteral("out"));
    return in && out && twoLanes() ? speakerTurns(*in, *out) : QList<double>{};
}

void RecordingPlayerModel::togglePlay()
{
    // A press while this call is loading is dropped rather than opening it a second time.
    if (!m_container || m_view.loading)
        return;
    if (m_view.playing)
        engine().pause();
    else if (m_view.live && !m_view.error)
        engine().play();
    else if (m_view.live && m_view.error && m_view.shown > 0ms)
        // One that failed while it played opens again where it stood.
        engine().open(m_call, m_title, true, m_view.shown);
    else
        engine().open(m_call, m_title, true);
}

void RecordingPlayerModel::drag(double fraction)
{
    if (!m_view.ready)
        return;
    // Only the shown position moves; the engine hears nothing until release(), so playing audio
    // goes on where it is.
    m_drag = std::clamp(fraction, 0.0, 1.0);
    refresh();
}

void RecordingPlayerModel::release()
{
    if (!m_drag)
        return;
    // The drag is cleared before the seek, so a refresh set off by the seek already shows the
    // engine's position. Let go at 0.5 of 90000 ms, it seeks to 45000 ms.
    const double at = *std::exchange(m_drag, std::nullopt);
    seekTo(milliseconds(std::llround(double(m_view.duration.count()) * at)));
    refresh();
}

void RecordingPlayerModel::cancelDrag()
{
    if (!m_drag)
        return;
    m_drag.reset();
    refresh();
}

void RecordingPlayerModel::seekTo(milliseconds at)
{
    if (!m_container)
        return;
    // A call the engine does not hold is opened at that position without playing, so scrubbing a
    // resting player starts no sound.
    if (m_view.live)
        engine().seek(at);
    else
        engine().open(m_call, m_title, false, at);
}

void RecordingPlayerModel::cycleRate()
{
    if (m_container && m_view.ready && m_view.live)
        engine().setRate(nextRate(m_view.rate));
}

void RecordingPlayerModel::skip(bool forward)
{
    if (!m_view.ready)
        return;
    const QList<double> t = turns();
    if (!t.isEmpty()) {
        const std::optional<double> to = forward ? nextTurn(t, m_view.progress) : previousTurn(t, m_view.progress);
        if (to)
            seekTo(milliseconds(std::llround(double(m_view.duration.count()) * *to)));
        // With turns there is no fallback to 15 seconds: forward past the last turn does nothing,
        // while back before the first goes to the start.
        return;
    }
    seekTo(forward ? skipForward(m_view.shown, m_view.duration) : skipBack(m_view.shown, m_view.duration));
}

void RecordingPlayerModel::switchChannel(const QString& channel)
{
    // At rest the view's channel is the first recorded one, so choosing that one opens nothing.
    if (!m_container || !m_view.ready || channel == m_view.channel || !recordedChannels(m_call).contains(channel))
        return;
    if (m_view.live)
        return engine().switchChannel(channel);
    // Set before opening, so that it is in place for whatever the engine announces while it opens;
    // refresh() makes the switch once loading ends.
    m_pendingChannel = channel;
    engine().open(m_call, m_title);
}

void RecordingPlayerModel::shown(bool autoplay)
{
    if (!m_container || m_viewing)
        return;
    // The flag allows one count and one opening per model. The call has to be set by now, as
    // setCall() does not open a later one.
    m_viewing = true;
    engine().viewing(true);
    engine().open(m_call, m_title, autoplay);
}

} // namespace kivo::recording
