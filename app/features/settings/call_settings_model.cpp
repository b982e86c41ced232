/*
 * Backs the call settings page. The getters read the stored choices from the container's
 * providers, and the pick and set methods write through the notifiers of those same providers. The
 * constructor ties the providers to changed(), so the setters for stored choices emit nothing
 * themselves. The device list, the error text, the default-app answer and the busy flag live in
 * the model instead; asynchronous answers fill them, and each answer checks a QPointer before it
 * touches the model. Without a container the stored-choice getters give empty or false values and
 * the setters do nothing.
 */
#include "call_settings_model.h"

#include "call_settings_devices.h"
#include "core/audio/sound_providers.h"
#include "core/l10n/preference_providers.h"
#include "core/platform/host_channels.h"
#include "core/platform/phone_links.h"

#include <QGuiApplication>
#include <QPointer>

namespace kivo::settings {

namespace {

// A missing id becomes an invalid QVariant, which QML sees as undefined; an empty string would
// look like an id.
QVariant optionalId(const std::optional<QString>& id)
{
    return id ? QVariant(*id) : QVariant();
}

} // namespace

CallSettingsModel::CallSettingsModel(QObject* parent)
    : CallSettingsModel(state::Container::app(), parent)
{
}

CallSettingsModel::CallSettingsModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    emitOnChange(audio::soundSettingsProvider, &CallSettingsModel::changed);
    emitOnChange(l10n::callLookProvider, &CallSettingsModel::changed);
    emitOnChange(l10n::groupRepeatedCallsProvider, &CallSettingsModel::changed);
    emitOnChange(audioChoicesProvider, &CallSettingsModel::changed);

    // The answer may arrive after the page has closed. The QPointer turns null once the model is
    // destroyed, so the callback can tell.
    QPointer<CallSettingsModel> self(this);
    m_container->read(audioDeviceAccessProvider).list([self](const QList<ListedDevice>& devices, const QString& error) {
        if (!self)
            return;
        // On an error m_devices stays empty, since this is the one place that fills it, and the
        // option lists are then built from no devices.
        if (!error.isEmpty())
            self->m_error = deviceListError(error);
        else
            self->m_devices = devices;
        Q_EMIT self->changed();
    });
    checkDefault();
    // The cast gives null when the process runs a plain QCoreApplication; the default is then
    // asked for once here and not on activation. With this as the connection's context, Qt drops
    // the connection along with the model, so the lambda can use this directly.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            if (s == Qt::ApplicationActive)
                checkDefault();
        });
    }
}

CallSettingsModel::~CallSettingsModel() = default;

QVariantList CallSettingsModel::ringtoneOptions() const { return choiceList(ringtoneChoices()); }
QVariantList CallSettingsModel::keypadOptions() const { return choiceList(keypadChoices()); }
QVariantList CallSettingsModel::callLookOptions() const { return choiceList(callLookChoices()); }

QString CallSettingsModel::ringtone() const
{
    // Gives the same name that pickRingtone compares against, so a value read here can be passed
    // back to it.
    return m_container ? QString::fromLatin1(audio::info(m_container->read(audio::soundSettingsProvider).ringtone).name) : QString();
}

QString CallSettingsModel::keypad() const
{
    return m_container ? QString::fromLatin1(audio::info(m_container->read(audio::soundSettingsProvider).keypad).name) : QString();
}

bool CallSettingsModel::inCall() const
{
    return m_container && m_container->read(audio::soundSettingsProvider).inCall;
}

QString CallSettingsModel::callLook() const
{
    return m_container ? l10n::name(m_container->read(l10n::callLookProvider)) : QString();
}

bool CallSettingsModel::groupRepeated() const
{
    return m_container && m_container->read(l10n::groupRepeatedCallsProvider);
}

QVariantList CallSettingsModel::microphoneOptions() const
{
    // Built from m_devices on each read, so the options follow once the device list has arrived
    // and changed() was emitted.
    return choiceList(deviceOptions(m_devices, QStringLiteral("audioinput")));
}

QVariantList CallSettingsModel::speakerOptions() const
{
    return choiceList(deviceOptions(m_devices, QStringLiteral("audiooutput")));
}

QVariant CallSettingsModel::microphone() const
{
    return m_container ? optionalId(m_container->read(audioChoicesProvider).input) : QVariant();
}

QVariant CallSettingsModel::speaker() const
{
    return m_container ? optionalId(m_container->read(audioChoicesProvider).output) : QVariant();
}

void CallSettingsModel::pickRingtone(const QString& name)
{
    if (!m_container)
        return;
    // A name that matches no entry runs through the loop: nothing is stored and nothing plays.
    for (const audio::RingtoneInfo& r : audio::ringtones) {
        if (name == QLatin1String(r.name)) {
            auto& controller = m_container->notifier(audio::soundSettingsProvider);
            controller.update(controller.state().copyWith(r.value));
            m_container->read(audio::kivoSoundsProvider)->previewRingtone(r.value);
            return;
        }
    }
}

void CallSettingsModel::pickKeypad(const QString& name)
{
    if (!m_container)
        return;
    for (const audio::KeypadSoundsInfo& k : audio::keypadSoundModes) {
        if (name == QLatin1String(k.name)) {
            auto& controller = m_container->notifier(audio::soundSettingsProvider);
            // copyWith takes its fields by position: ringtone, keypad, inCall. The {} skips the
            // ringtone, so only the keypad mode is replaced.
            const audio::SoundSettings next = controller.state().copyWith({}, k.value);
            controller.update(next);
            auto sounds = m_container->read(audio::kivoSoundsProvider);
            // The player is handed the new settings before the key sounds, so the sample is heard
            // in the mode just picked and not in the previous one.
            sounds->setSettings(next);
            sounds->key(QStringLiteral("5"));
            return;
        }
    }
}

void CallSettingsModel::setInCall(bool on)
{
    if (!m_container)
        return;
    auto& controller = m_container->notifier(audio::soundSettingsProvider);
    controller.update(controller.state().copyWith({}, {}, on));
}

void CallSettingsModel::pickCallLook(const QString& name)
{
    if (!m_container)
        return;
    // An unknown name gives no look, and the stored one stays.
    if (const auto look = l10n::callLookFromName(name))
        m_container->notifier(l10n::callLookProvider).set(*look);
}

void CallSettingsModel::setGroupRepeated(bool on)
{
    if (m_container)
        m_container->notifier(l10n::groupRepeatedCallsProvider).set(on);
}

void CallSettingsModel::pickDevice(const QString& kind, const QVariant& id)
{
    if (!m_container)
        return;
    // QML may pass undefined or null for the system default; both become nullopt here.
    const std::optional<QString> picked = id.isValid() && !id.isNull() ? std::optional(id.toString()) : std::nullopt;
    const std::optional<QString> target = deviceTarget(m_devices, kind, picked);
    // With no target there is no device to switch to, so the choice is cleared at once without
    // asking the device access.
    if (!target) {
        m_container->notifier(audioChoicesProvider).remember(kind, std::nullopt);
        return;
    }
    QPointer<CallSettingsModel> self(this);
    state::Container* container = m_container;
    // The switch uses target but the callback remembers picked. If the system default was picked
    // and deviceTarget names a device for it, that device is selected while nullopt is stored, so
    // the page still shows the default. The choice is stored only after the switch succeeded; a
    // failed one leaves the earlier choice in place and sets the error text.
    m_container->read(audioDeviceAccessProvider).select(kind, *target, [self, container, kind, picked](const QString& error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            self->m_error = deviceSwitchError(error);
            Q_EMIT self->changed();
            return;
        }
        container->notifier(audioChoicesProvider).remember(kind, picked);
    });
}

void CallSettingsModel::makeDefault()
{
    // m_busy lets one request run at a time: a second call returns here until the host has
    // answered.
    if (!m_container || m_busy)
        return;
    m_busy = true;
    // Emitted before the request so that the views show the busy state while the host is working.
    Q_EMIT changed();
    QPointer<CallSettingsModel> self(this);
    platform::DefaultPhoneApp::makeDefault(m_container->read(platform::hostMessengerProvider), [self](bool isDefault) {
        if (!self)
            return;
        // Takes the host's answer as it is, so a request that did not make Kivo the default shows
        // as such.
        self->m_isDefault = isDefault;
        self->m_busy = false;
        Q_EMIT self->changed();
    });
}

void CallSettingsModel::stopPreview()
{
    if (m_container)
        m_container->read(audio::kivoSoundsProvider)->stopRingtonePreview();
}

void CallSettingsModel::checkDefault()
{
    if (!m_container)
        return;
    // Until the answer comes m_isDefault keeps its last value, or nullopt before the first one.
    // m_busy is left alone, because a makeDefault request may still be waiting.
    QPointer<CallSettingsModel> self(this);
    platform::DefaultPhoneApp::isDefault(m_container->read(platform::hostMessengerProvider), [self](bool isDefault) {
        if (!self)
            return;
        self->m_isDefault = isDefault;
        Q_EMIT self->changed();
    });
}

} // namespace kivo::settings
