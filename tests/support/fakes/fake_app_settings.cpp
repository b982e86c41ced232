/*
 * Fills a container with fixed answers for the settings: a method-channel host in the same
 * process, an audio device list, SIP status and log, and a session when one is asked for. Each
 * part is read from the JSON world and put in place by overriding its provider. The channel
 * handlers are set on the host's end before the app's end is handed to the container, so a call
 * made through it finds them there.
 */
#include "fake_app_settings.h"

#include "core/audio/sound_providers.h"
#include "core/channel/local_messenger.h"
#include "core/channel/method_channel.h"
#include "core/platform/host_channels.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "features/settings/call_settings_devices.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

namespace kivo::fakes {

namespace {

// The host's end and the scratch folder live as long as the process: a fixture's view holds
// the container to the end.
struct Host {
    channel::LocalMessenger link;
    // Holds sounds.json. QTemporaryDir removes its folder when destroyed, so it has to last as
    // long as the store that uses the file.
    QTemporaryDir scratch;
};

// Answers by method name from a fixed map and ignores the arguments. A method missing from the map
// gets an invalid QVariant, so a key left out of the world is answered with no value rather than
// with false.
void serve(Host& host, const QString& name, const QVariantMap& answers)
{
    channel::MethodChannel(name, host.link.host())
        .setMethodHandler([answers](const channel::MethodCall& call, channel::ReplyCallback reply) {
            reply(answers.value(call.method));
        });
}

// An absent or unknown name ends up as unregistered, which is therefore what an empty world gives.
sip::RegistrationStatus registrationNamed(const QString& name)
{
    if (name == QLatin1String("registered"))
        return sip::RegistrationStatus::registered;
    if (name == QLatin1String("registering"))
        return sip::RegistrationStatus::registering;
    if (name == QLatin1String("failed"))
        return sip::RegistrationStatus::failed;
    return sip::RegistrationStatus::unregistered;
}

} // namespace

void useFakeAppSettings(state::Container& container, const QJsonObject& world)
{
    // The vector holds pointers so that growing it moves those and not the Hosts: messengers
    // handed out by earlier calls stay where they are.
    static std::vector<std::unique_ptr<Host>> hosts;
    hosts.push_back(std::make_unique<Host>());
    Host& host = *hosts.back();

    QVariantMap links, login;
    if (world.contains(QStringLiteral("isDefault")))
        links.insert(QStringLiteral("isDefault"), world.value(QStringLiteral("isDefault")).toBool());
    if (world.contains(QStringLiteral("atLogin")))
        login.insert(QStringLiteral("isEnabled"), world.value(QStringLiteral("atLogin")).toBool());
    if (world.contains(QStringLiteral("version")))
        login.insert(QStringLiteral("version"), world.value(QStringLiteral("version")).toString());
    serve(host, QStringLiteral("kivo/links"), links);
    serve(host, QStringLiteral("kivo/login_item"), login);
    container.overrideWith(platform::hostMessengerProvider, state::overrideValue(platform::hostMessengerProvider, host.link.app()));
    container.overrideWith(audio::soundsFileProvider, state::overrideValue(audio::soundsFileProvider,
        std::make_shared<state::JsonStore>(QDir(host.scratch.path()).filePath(QStringLiteral("sounds.json")))));

    QList<settings::ListedDevice> devices;
    for (const QJsonValue& d : world.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject o = d.toObject();
        devices.append({o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("kind")).toString(),
            o.value(QStringLiteral("label")).toString()});
    }
    // Empty when the key is absent. The list and the error are passed on together, so a world may
    // give both.
    const QString listError = world.value(QStringLiteral("listError")).toString();
    settings::AudioDeviceAccess access;
    access.list = [devices, listError](settings::AudioDeviceAccess::Listed done) { done(devices, listError); };
    // Reports a default-constructed result for any choice and remembers nothing, so a later
    // listing gives the same devices.
    access.select = [](const QString&, const QString&, settings::AudioDeviceAccess::Selected done) { done({}); };
    container.overrideWith(settings::audioDeviceAccessProvider, state::overrideValue(settings::audioDeviceAccessProvider, access));

    sip::SipStatus status;
    status.registration = registrationNamed(world.value(QStringLiteral("registration")).toString());
    if (world.contains(QStringLiteral("error")))
        status.error = world.value(QStringLiteral("error")).toString();
    container.overrideWith(sip::sipServiceProvider,
        state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(std::make_shared<sip::IdleSipService>())));
    container.overrideWith(sip::sipStatusProvider, state::overrideValue(sip::sipStatusProvider, status));
    QStringList log;
    for (const QJsonValue& line : world.value(QStringLiteral("log")).toArray())
        log << line.toString();
    container.overrideWith(sip::sipLogProvider, state::overrideValue(sip::sipLogProvider, log));

    // Without this key the session provider is left as it was. With it, the session holds a single
    // account on which just the server address is set.
    if (world.contains(QStringLiteral("server"))) {
        session::PhoneSession s;
        sip::SipAccount account;
        account.wssUrl = world.value(QStringLiteral("server")).toString();
        s.accounts = {account};
        container.overrideWith(session::sessionProvider,
            state::overrideValue(session::sessionProvider, session::SessionState::data(std::optional(s))));
    }
}

} // namespace kivo::fakes
