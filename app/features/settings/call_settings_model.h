#pragma once
// The Calls page of the settings for QML: the sounds, the call screen's look, the audio
// devices, the phone links row and the call history switch. Values are stored names; labels
// are English for the views to translate. Each page opening makes one (and lists the devices
// and asks the host once); answers that come after it is gone are dropped.
//
//   CallSettingsModel { id: calls }
//   SettingsSelect { options: calls.ringtoneOptions; selected: calls.ringtone; onPicked: v => calls.pickRingtone(v) }
#include "call_settings.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace kivo::settings {

class CallSettingsModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList ringtoneOptions READ ringtoneOptions CONSTANT)
    Q_PROPERTY(QVariantList keypadOptions READ keypadOptions CONSTANT)
    Q_PROPERTY(QVariantList callLookOptions READ callLookOptions CONSTANT)
    Q_PROPERTY(QString ringtone READ ringtone NOTIFY changed)
    Q_PROPERTY(QString keypad READ keypad NOTIFY changed)
    Q_PROPERTY(bool inCall READ inCall NOTIFY changed)
    Q_PROPERTY(QString callLook READ callLook NOTIFY changed)
    Q_PROPERTY(bool groupRepeated READ groupRepeated NOTIFY changed)
    Q_PROPERTY(QVariantList microphoneOptions READ microphoneOptions NOTIFY changed)
    Q_PROPERTY(QVariantList speakerOptions READ speakerOptions NOTIFY changed)
    // The remembered device ids; undefined for the system default.
    Q_PROPERTY(QVariant microphone READ microphone NOTIFY changed)
    Q_PROPERTY(QVariant speaker READ speaker NOTIFY changed)
    Q_PROPERTY(QString deviceError READ deviceError NOTIFY changed)
    Q_PROPERTY(QString phoneLinksValue READ phoneLinksValue NOTIFY changed)
    Q_PROPERTY(QString phoneLinksSubtitle READ phoneLinksSubtitle NOTIFY changed)
    Q_PROPERTY(bool phoneLinksButton READ phoneLinksButton NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    explicit CallSettingsModel(QObject* parent = nullptr);
    explicit CallSettingsModel(state::Container* container, QObject* parent = nullptr);
    ~CallSettingsModel() override;

    QVariantList ringtoneOptions() const;
    QVariantList keypadOptions() const;
    QVariantList callLookOptions() const;
    QString ringtone() const;
    QString keypad() const;
    bool inCall() const;
    QString callLook() const;
    bool groupRepeated() const;
    QVariantList microphoneOptions() const;
    QVariantList speakerOptions() const;
    QVariant microphone() const;
    QVariant speaker() const;
    QString deviceError() const { return m_error; }
    QString phoneLinksValue() const { return phoneLinksRow(m_isDefault).value; }
    QString phoneLinksSubtitle() const { return phoneLinksRow(m_isDefault).subtitle; }
    bool phoneLinksButton() const { return phoneLinksRow(m_isDefault).button; }
    bool busy() const { return m_busy; }

    // Stores the ringtone and plays it once.
    Q_INVOKABLE void pickRingtone(const QString& name);
    // Stores the keypad mode and plays the 5 key in it.
    Q_INVOKABLE void pickKeypad(const QString& name);
    Q_INVOKABLE void setInCall(bool on);
    Q_INVOKABLE void pickCallLook(const QString& name);
    Q_INVOKABLE void setGroupRepeated(bool on);
    // kind "audioinput" or "audiooutput"; an undefined id is the system default.
    Q_INVOKABLE void pickDevice(const QString& kind, const QVariant& id);
    Q_INVOKABLE void makeDefault();
    // The page leaves, or is asked to.
    Q_INVOKABLE void stopPreview();
    // Asks the host again whether Kivo handles phone links (the app came back to the front).
    Q_INVOKABLE void checkDefault();

Q_SIGNALS:
    void changed();

private:
    QList<ListedDevice> m_devices;
    QString m_error;
    std::optional<bool> m_isDefault;
    bool m_busy = false;
};

} // namespace kivo::settings
