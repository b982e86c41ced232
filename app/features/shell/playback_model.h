#pragma once
// The recording that plays on after its full player closed, for the "now playing" capsule.
//
//   PlaybackModel { id: playback }
//   KivoText { text: "-" + L10n.formatDuration(playback.remaining) }
#include "core/state/view_model.h"
#include "now_playing.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivo::shell {

class PlaybackModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    // Seconds left to hear, and the share heard (0..1).
    Q_PROPERTY(double remaining READ remaining NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
public:
    explicit PlaybackModel(QObject* parent = nullptr);
    explicit PlaybackModel(state::Container* container, QObject* parent = nullptr);

    bool loaded() const { return m_p.loaded; }
    QString title() const { return m_p.title; }
    QString number() const { return m_p.number; }
    bool playing() const { return m_p.playing; }
    double remaining() const { return remainingTime(m_p); }
    double progress() const { return progressOf(m_p); }

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void changed();

private:
    Playback m_p;
};

} // namespace kivo::shell
