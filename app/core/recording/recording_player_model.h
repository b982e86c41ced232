#pragma once
// The state and actions of one recording player (slim: 52 bars, full: 110): it never owns audio,
// it drives the one engine and shows the engine's state while the engine holds its call, and a
// resting state otherwise. QML lays it out.
//
//   RecordingPlayerModel { id: player; call: row.recordingCall; title: row.name; slim: true }
//   KivoText { text: player.remainingText }
#include "recording_playback.h"
#include "recording_rules.h"
#include "recording_wave.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kivo::recording {

// What a player shows of the engine for its call; a pure function of the engine's state, the
// call and the drag, so it is tested as a table.
struct PlayerView {
    bool live = false; // the engine holds this call
    bool loading = false;
    std::optional<QString> error;
    bool playing = false;
    bool ready = false; // not loading, no error: the lane, rate and skips answer
    milliseconds duration{0};
    milliseconds shown{0}; // the position shown (the drag's while dragging)
    double progress = 0;
    QString channel; // the engine's while live, else the first recorded one
    double rate = 1.0;
};
PlayerView playerView(const Playback& engine, const api::CallRecord& call, std::optional<double> drag);
// The time label: "-" and what is left while playing or once past the start, else the length.
QString remainingText(const PlayerView& v);

class RecordingPlayerModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The call (recording_call.h): the record a view was given, or a map of its fields.
    Q_PROPERTY(QVariant call READ call WRITE setCall NOTIFY callChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY callChanged)
    Q_PROPERTY(bool slim READ slim WRITE setSlim NOTIFY callChanged)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // The user scrubs the lanes: the shown time follows the pointer until it lets go.
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remaining NOTIFY changed)
    Q_PROPERTY(QString rateText READ rateText NOTIFY changed)
    // The shown position, and what is left after it ("-0:42").
    Q_PROPERTY(QString shownText READ shownText NOTIFY changed)
    Q_PROPERTY(QString leftText READ leftText NOTIFY changed)
    // Both sides recorded: two lanes ("in" above, "out" below) and a channel selector.
    Q_PROPERTY(bool twoLanes READ twoLanes NOTIFY callChanged)
    Q_PROPERTY(QString channel READ channel NOTIFY changed)
    // "Both" is offered only when the mixed recording exists.
    Q_PROPERTY(bool hasMixed READ hasMixed NOTIFY callChanged)
    // The sides' names, translated: "Them" and "You", or "Caller" and "Answered" inside.
    Q_PROPERTY(QString inName READ inName NOTIFY callChanged)
    Q_PROPERTY(QString outName READ outName NOTIFY callChanged)
    // Bar heights 0..1; placeholder bars until the real ones are decoded; no lower bars for
    // one lane.
    Q_PROPERTY(QVariantList upperBars READ upperBars NOTIFY wavesChanged)
    Q_PROPERTY(QVariantList lowerBars READ lowerBars NOTIFY wavesChanged)
    Q_PROPERTY(bool realBars READ realBars NOTIFY wavesChanged)
    // The "in" side's share of the talk in whole percent, -1 without one.
    Q_PROPERTY(int inPercent READ inPercent NOTIFY wavesChanged)
    Q_PROPERTY(int outPercent READ outPercent NOTIFY wavesChanged)
    // The share bar's two weights, each kept in 1..99 so both colours show.
    Q_PROPERTY(int inFlex READ inFlex NOTIFY wavesChanged)
    Q_PROPERTY(int outFlex READ outFlex NOTIFY wavesChanged)
    Q_PROPERTY(bool hasTurns READ hasTurns NOTIFY wavesChanged)
public:
    explicit RecordingPlayerModel(QObject* parent = nullptr);
    explicit RecordingPlayerModel(state::Container* container, QObject* parent = nullptr);
    ~RecordingPlayerModel() override;

    QVariant call() const { return m_callValue; }
    void setCall(const QVariant& call);
    bool slim() const { return m_slim; }
    void setSlim(bool slim);

    bool live() const { return m_view.live; }
    bool loading() const { return m_view.loading; }
    QString error() const;
    bool playing() const { return m_view.playing; }
    bool ready() const { return m_view.ready; }
    double progress() const { return m_view.progress; }
    bool dragging() const { return m_drag.has_value(); }
    QString remaining() const { return remainingText(m_view); }
    QString rateText() const;
    QString shownText() const;
    QString leftText() const;
    bool hasMixed() const { return m_call.recordings.contains(QStringLiteral("mixed")); }
    QString inName() const;
    QString outName() const;
    bool twoLanes() const;
    QString channel() const { return m_view.channel; }
    QVariantList upperBars() const;
    QVariantList lowerBars() const;
    bool realBars() const;
    int inPercent() const { return m_split ? m_split->inPercent : -1; }
    int outPercent() const { return m_split ? m_split->outPercent : -1; }
    int inFlex() const { return m_split ? m_split->inFlex : 1; }
    int outFlex() const { return m_split ? m_split->outFlex : 1; }
    bool hasTurns() const { return !turns().isEmpty(); }

    // Play or pause; opens the call (and plays) when the engine holds another or failed: where
    // it stood when it failed while it played ("Try again").
    Q_INVOKABLE void togglePlay();
    // The lane under the pointer at `fraction` (from the start of the text's direction).
    Q_INVOKABLE void drag(double fraction);
    // The pointer let go: seek where the drag ended.
    Q_INVOKABLE void release();
    // The press became something else (a long press opens the sheet): no seek.
    Q_INVOKABLE void cancelDrag();
    Q_INVOKABLE void cycleRate();
    // Back or forward: to the previous or next speaker's turn when there are turns, else 15 s.
    Q_INVOKABLE void skip(bool forward);
    // Another side, when ready; a call the engine does not hold is opened first.
    Q_INVOKABLE void switchChannel(const QString& channel);
    // A full player on screen opens its call once and counts as viewing until it goes.
    Q_INVOKABLE void shown(bool autoplay);

Q_SIGNALS:
    void callChanged();
    void changed();
    void wavesChanged();

private:
    void refresh();
    void watchWave();
    void peaksChanged();
    void seekTo(milliseconds at);
    QList<double> turns() const;
    const QList<double>* peaks(const QString& channel) const;
    RecordingPlayback& engine() const;

    QVariant m_callValue;
    api::CallRecord m_call;
    QString m_title;
    bool m_slim = false;
    bool m_viewing = false;
    std::optional<double> m_drag;
    std::optional<QString> m_pendingChannel; // to switch to once the engine has opened the call
    std::optional<ShareSplit> m_split;
    PlayerView m_view;
    WavePeaks m_peaks;
    QList<double> m_placeholder;
    state::Subscription m_waveSub;
};

} // namespace kivo::recording
