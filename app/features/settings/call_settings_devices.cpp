/*
 * Wraps the media engine's device calls in two plain functions and keeps the user's device choices
 * in a notifier. Both functions look the engine up at each call and report a missing one through
 * the callback's error, so a caller gets an answer in that case too.
 */
#include "call_settings_devices.h"

#include "core/sip/media/media_engine.h"
#include "core/sip/sip_providers.h"

namespace kivo::settings {

const state::Provider<AudioDeviceAccess> audioDeviceAccessProvider("audioDeviceAccess", [](state::Ref& ref) {
    // Held weakly, so that keeping the access around doesn't keep the engine alive.
    std::weak_ptr<media::MediaEngine> engine = ref.read(sip::mediaEngineProvider);
    AudioDeviceAccess access;
    access.list = [engine](AudioDeviceAccess::Listed done) {
        auto e = engine.lock();
        if (!e) {
            done({}, QStringLiteral("no media engine"));
            return;
        }
        e->listDevices([done](const QList<media::AudioDevice>& devices, const QString& error) {
            QList<ListedDevice> listed;
            for (const media::AudioDevice& d : devices)
                listed.append({d.id, d.kind, d.label});
            done(listed, error);
        });
    };
    access.select = [engine](const QString& kind, const QString& id, AudioDeviceAccess::Selected done) {
        auto e = engine.lock();
        if (!e) {
            done(QStringLiteral("no media engine"));
            return;
        }
        e->selectDevice(kind, id, std::move(done));
    };
    return access;
});

void AudioChoicesController::remember(const QString& kind, const std::optional<QString>& id)
{
    // The whole value is copied, changed and set again. Every kind but "audioinput" counts as
    // output, and an absent id returns that side to the system default.
    AudioChoices next = state();
    (kind == QStringLiteral("audioinput") ? next.input : next.output) = id;
    setState(next);
}

const state::NotifierProvider<AudioChoicesController> audioChoicesProvider("audioChoices");

} // namespace kivo::settings
