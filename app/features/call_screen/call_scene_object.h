#pragma once
// The part the call screen and the banner view share: the call in front and the views around
// it (held calls, a waiting call, the room, the notice), the one-second tick of running times,
// and the actions on them. Each action goes to the engine or the server through CallOps.
#include "call_ops.h"
#include "core/sip/sip_service.h"
#include "core/state/clock.h"
#include "core/state/view_model.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::call_screen {

class CallSceneObject : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hasCall READ hasCall NOTIFY changed)
    Q_PROPERTY(QString callId READ callId NOTIFY changed)
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(bool incoming READ incoming NOTIFY changed)
    Q_PROPERTY(bool ringingIn READ ringingIn NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(bool ended READ ended NOTIFY changed)
    Q_PROPERTY(bool held READ held NOTIFY changed)
    Q_PROPERTY(bool muted READ muted NOTIFY changed)
    Q_PROPERTY(QString remoteNumber READ remoteNumber NOTIFY changed)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(int avatarVersion READ avatarVersion NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QVariantList heldCalls READ heldCalls NOTIFY changed)
    Q_PROPERTY(bool hasWaiting READ hasWaiting NOTIFY changed)
    Q_PROPERTY(QVariantMap waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool inRoom READ inRoom NOTIFY changed)
    Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
    Q_PROPERTY(QVariantList roomPeople READ roomPeople NOTIFY changed)
    Q_PROPERTY(bool roomHost READ roomHost NOTIFY changed)
    Q_PROPERTY(bool roomRecording READ roomRecording NOTIFY changed)
    Q_PROPERTY(bool roomCanRecord READ roomCanRecord NOTIFY changed)
    Q_PROPERTY(bool roomMustRecord READ roomMustRecord NOTIFY changed)
public:
    explicit CallSceneObject(state::Container* container, QObject* parent = nullptr);
    ~CallSceneObject() override;

    bool hasCall() const { return m_views.current.has_value(); }
    QString callId() const { return hasCall() ? call().id() : QString(); }
    QString phase() const;
    bool incoming() const { return hasCall() && call().direction() == sip::CallDirection::incoming; }
    bool ringingIn() const { return hasCall() && call().isIncomingRinging(); }
    bool active() const { return hasCall() && call().phase() == sip::CallPhase::active; }
    bool ended() const { return hasCall() && call().isEnded(); }
    bool held() const { return hasCall() && call().held(); }
    bool muted() const { return hasCall() && call().muted(); }
    QString remoteNumber() const { return hasCall() ? call().remoteNumber() : QString(); }
    bool hasPhoto() const { return m_views.hasPhoto; }
    QString username() const { return m_views.username; }
    int avatarVersion() const { return int(m_views.avatarVersion); }
    QString notice() const { return m_views.notice.value_or(QString()); }
    QVariantList heldCalls() const;
    bool hasWaiting() const { return m_views.waiting.has_value(); }
    QVariantMap waiting() const;
    bool inRoom() const { return m_views.room.has_value(); }
    QString roomName() const { return inRoom() ? m_views.room->name : QString(); }
    QVariantList roomPeople() const;
    bool roomHost() const { return inRoom() && m_views.room->host; }
    bool roomRecording() const { return inRoom() && m_views.room->recording; }
    bool roomCanRecord() const { return inRoom() && m_views.room->canRecord; }
    bool roomMustRecord() const { return inRoom() && m_views.room->mustRecord; }

    Q_INVOKABLE void answer();
    Q_INVOKABLE void hangUp();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void toggleHold();
    Q_INVOKABLE void dismiss();
    // Removes the call from the list as soon as it has really ended (after a hang-up that is
    // followed by opening a conversation).
    Q_INVOKABLE void dismissOnceEnded();
    Q_INVOKABLE void endHeld(int index);
    Q_INVOKABLE void swapHeld(int index);
    Q_INVOKABLE void mergeHeld(int index);
    Q_INVOKABLE void answerWaiting(int index);
    Q_INVOKABLE void roomMute(const QString& personId, bool muted);
    Q_INVOKABLE void roomRemove(const QString& personId);
    Q_INVOKABLE void roomRecord(bool on);
    Q_INVOKABLE void roomEnd();

Q_SIGNALS:
    void changed();
    // Once a second while a call is shown: only running times follow it.
    void tick();

protected:
    const sip::CallInfo& call() const { return *m_views.current; }
    const CallViews& views() const { return m_views; }
    QDateTime now() const;
    std::shared_ptr<sip::SipService> engine() const;
    // Called with the call before and after every change, before `changed` is emitted.
    virtual void sync(const std::optional<sip::CallInfo>& previous) { Q_UNUSED(previous); }
    virtual void onTick() {}

private:
    void scheduleTick();

    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_tick;
    CallViews m_views;
    QString m_dismissWhenEnded;
};

} // namespace kivo::call_screen
