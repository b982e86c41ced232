#pragma once
// The call screen's own state and words: the open lower panel, the tones typed during the call,
// when the hold began and the end was seen, the status line and the compact header, and what
// the live audio statistics tell (voice level, quality, talking while muted).
#include "backdrop_rules.h"
#include "call_quality.h"
#include "call_scene_object.h"
#include "call_screen_text.h"
#include "call_texting.h"
#include "screen_choices.h"

#include <QColor>

namespace kivo::call_screen {

class CallScreenModel : public kivo::call_screen::CallSceneObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(QString typedDigits READ typedDigits NOTIFY typedDigitsChanged)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool numberLine READ numberLine NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY textsChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY textsChanged)
    Q_PROPERTY(QString compactTitle READ compactTitle NOTIFY textsChanged)
    Q_PROPERTY(QString compactSubtitle READ compactSubtitle NOTIFY textsChanged)
    Q_PROPERTY(bool showQuality READ showQuality NOTIFY voiceChanged)
    Q_PROPERTY(int quality READ quality NOTIFY voiceChanged)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY voiceChanged)
    Q_PROPERTY(double remoteLevel READ remoteLevel NOTIFY voiceChanged)
    Q_PROPERTY(bool talkingWhileMuted READ talkingWhileMuted NOTIFY voiceChanged)
    Q_PROPERTY(bool ringPulses READ ringPulses NOTIFY changed)
    Q_PROPERTY(QString lineNumber READ lineNumber NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(bool statsRunning READ statsRunning NOTIFY changed)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY changed)
    Q_PROPERTY(bool opensPerson READ opensPerson NOTIFY changed)
    // An ended call's "Call again": not for a caller who gave no number; after a take-over,
    // only while the taken-over call still runs elsewhere (it takes it over again).
    Q_PROPERTY(bool canCallAgain READ canCallAgain NOTIFY changed)
    // The background: 0 layered (black, the picture), 1 plain black, 2 the animated look.
    Q_PROPERTY(int backdrop READ backdrop NOTIFY lookChanged)
    Q_PROPERTY(QString auroraShader READ auroraShader NOTIFY lookChanged)
    Q_PROPERTY(bool showStar READ showStar NOTIFY lookChanged)
    Q_PROPERTY(QString look READ look NOTIFY lookChanged)
    // Whether the caller can be texted: the "Message" action (their chat or an SMS), and the
    // quick replies to a ringing caller.
    Q_PROPERTY(bool offersMessage READ offersMessage NOTIFY textingChanged)
    Q_PROPERTY(bool offersQuickReply READ offersQuickReply NOTIFY textingChanged)
public:
    enum PanelKind { Controls = int(Panel::controls), Keypad, Transfer, Add };
    Q_ENUM(PanelKind)
    static constexpr std::chrono::milliseconds statsEvery{350};

    explicit CallScreenModel(QObject* parent = nullptr);
    CallScreenModel(state::Container* container, QObject* parent = nullptr);
    ~CallScreenModel() override;

    int panel() const { return int(m_panel); }
    QString typedDigits() const { return m_typed; }
    QString name() const;
    bool numberLine() const;
    QString statusText() const;
    QColor statusColor() const;
    QString compactTitle() const;
    QString compactSubtitle() const;
    bool showQuality() const { return active() && !held() && m_voice.quality.has_value(); }
    int quality() const { return m_voice.quality ? int(*m_voice.quality) : -1; }
    QString qualityLabel() const;
    double remoteLevel() const { return active() && !held() ? m_voice.remoteLevel : 0.0; }
    bool talkingWhileMuted() const;
    bool ringPulses() const;
    // The number of the line or caller ID the call is on ("via …"), while it lasts.
    QString lineNumber() const;
    bool canAdd() const;
    bool statsRunning() const { return bool(m_stats); }
    bool canRecord() const;
    bool opensPerson() const;
    bool canCallAgain() const;
    int backdrop() const { return int(choice().kind); }
    QString auroraShader() const;
    bool showStar() const { return choice().star; }
    QString look() const { return l10n::name(m_look); }
    bool offersMessage() const;
    bool offersQuickReply() const;

    // Opens a panel; asking for the open one goes back to the controls.
    Q_INVOKABLE void showPanel(int panel);
    // A back request: dismisses an ended call, else closes an open panel. False when refused.
    Q_INVOKABLE bool back();
    Q_INVOKABLE void pressDigit(const QString& digit);
    // A digit typed on the keyboard while the call is up: the keypad opens, if the controls
    // were shown, and the digit is pressed there. Nothing while the transfer or add panel is
    // open (its number is being typed) or the call is not up.
    Q_INVOKABLE void typeDigit(const QString& digit);
    // The transfer and add panels' call actions; false (panel kept) for a blank number.
    Q_INVOKABLE bool transferTo(const QString& number);
    Q_INVOKABLE bool addCall(const QString& number);
    Q_INVOKABLE void callAgain();
    // The End button of a room: hangs up at once, or answers true when the user must choose
    // first (the screen asks, then passes the answer to endRoomChosen).
    Q_INVOKABLE bool endRoom();
    // "leave" hangs up the user's own call, "end" ends the room for everyone; anything else
    // (a dismissed sheet) does nothing.
    Q_INVOKABLE void endRoomChosen(const QVariant& choice);
    // The answer of a person's sheet, for the room's host: "mute" turns the person's mute
    // over, "remove" takes them out of the room.
    Q_INVOKABLE void personChosen(const QString& personId, const QVariant& choice);
    // The entries ({label, value}) of the message choice offered to a ringing caller.
    Q_INVOKABLE QVariantList messageChoices(bool quickReply, bool custom) const;
    // The answer of the message choice: {reply: the translated text} to send; {custom: true}
    // after hanging up, for the screen to run the message action; an empty map for a
    // dismissed choice.
    Q_INVOKABLE QVariantMap messageChosen(const QVariant& choice);
    // The SMS channels to choose from ({label, icon, value}) before the message action, empty
    // when there is nothing to choose (a chat, or a single channel).
    Q_INVOKABLE QVariantList messageChannels() const;
    // The message action: the call goes once it has ended, and the Inbox opens the colleague's
    // chat or an SMS conversation on `channel` (the only channel when none is given).
    Q_INVOKABLE void message(const QString& channel = {});
    // Declines (or ends) the call and sends the text to the caller through the chats.
    Q_INVOKABLE void quickReply(const QString& text);

Q_SIGNALS:
    void panelChanged();
    void typedDigitsChanged();
    void textsChanged();
    void voiceChanged();
    void lookChanged();
    void textingChanged();
    // Texting the caller failed: the text, translated.
    void failed(const QString& text);
    // Texting the caller went well, translated, with the toast's kind for KivoKit.showToast ({}).
    void toast(const QString& text, const QVariantMap& kind);

protected:
    void sync(const std::optional<sip::CallInfo>& previous) override;
    void onTick() override;

private:
    ScreenMoments moments() const;
    BackdropChoice choice() const { return backdropFor(m_look, ringingIn()); }
    void setPanel(Panel p);
    void scheduleStats();
    void read();
    MessageRoute route() const;
    void continueAgain();

    Panel m_panel = Panel::controls;
    QString m_typed;
    std::optional<QDateTime> m_heldSince;
    std::optional<QDateTime> m_endedAt;
    VoiceState m_voice;
    QString m_screenCallId;
    std::shared_ptr<state::Timer> m_stats;
    bool m_reading = false;
    l10n::CallLook m_look = l10n::CallLook::kivo;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kivo::call_screen
