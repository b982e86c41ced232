// kivoctl operations of the engine services. The bearer token comes from KIVO_TOKEN or the
// first line of stdin, never from the command line.
//   KIVO_TOKEN=T kivoctl fetch-clip greeting-default-101-unavail --server URL --path /api/phone/... [--cache DIR]
//   KIVO_TOKEN=T kivoctl relay --server URL --path /api/phone/recordings/ID/CHANNEL [--for SECONDS]
//   kivoctl play-sound kivo_key_5 | ringback | ringtone:soft [--seconds N]
#include "kivoctl.h"

#include "core/api/kivo_api.h"
#include "core/audio/clip_player.h"
#include "core/audio/player_factory.h"
#include "core/audio/sound_settings.h"
#include "core/audio/stream_relay.h"

#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

using namespace kivo;
using namespace Qt::Literals::StringLiterals;

namespace {

QString required(kivoctl::Invocation& ctl, const QString& name)
{
    const QString v = ctl.option(name);
    if (v.isEmpty())
        ctl.fail(u"Missing option --%1"_s.arg(name));
    return v;
}

// The client of --server with the session's bearer token.
std::shared_ptr<api::KivoApi> signedInClient(kivoctl::Invocation& ctl)
{
    QString server;
    try {
        server = api::KivoApi::normalizeServer(required(ctl, u"server"_s));
    } catch (const api::FormatError& e) {
        ctl.fail(e.message());
    }
    return std::make_shared<api::KivoApi>(server, ctl.secret("KIVO_TOKEN", "token"));
}

} // namespace

KIVOCTL_OPERATION(fetch_clip, "fetch-clip",
                  "CLIP-ID --server URL --path PATH [--cache DIR]: downloads a clip once into the cache, prints its file")
{
    if (ctl.args.size() != 1)
        ctl.fail(u"Give one clip id"_s);
    const QString id = ctl.args.first();
    const QString path = required(ctl, u"path"_s);
    static std::shared_ptr<api::KivoApi> client;
    client = signedInClient(ctl);
    const QString folder = ctl.option(u"cache"_s, QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/media"_s);
    // The cache lives until the answer: its downloads end with it.
    static std::unique_ptr<audio::MediaCache> cache;
    cache = std::make_unique<audio::MediaCache>(folder);
    audio::fetchClip(client, *cache, id, path, [&ctl, id](api::ApiResult<audio::ClipFile> r) {
        if (!r)
            return ctl.fail(r.error().message(), r.error().status());
        ctl.done(QJsonObject{{"clipId", id}, {"file", r.value().file}, {"downloaded", r.value().downloaded}});
    });
}

KIVOCTL_OPERATION(relay, "relay",
                  "--server URL --path PATH [--for SECONDS]: serves PATH through the loopback relay, prints its address")
{
    const QString path = required(ctl, u"path"_s);
    static std::shared_ptr<api::KivoApi> client;
    client = signedInClient(ctl);
    static audio::StreamRelay relay;
    const std::optional<QUrl> url = relay.url(client, path);
    if (!url)
        ctl.fail(u"Could not open a port on 127.0.0.1"_s);
    ctl.line(QJsonObject{{"url", url->toString()}});
    if (ctl.hasOption(u"for"_s)) {
        const int seconds = ctl.option(u"for"_s).toInt();
        QTimer::singleShot(std::chrono::seconds(seconds), [&ctl] {
            relay.close();
            ctl.done(QJsonObject{{"closed", true}});
        });
    }
}

KIVOCTL_OPERATION(play_sound, "play-sound",
                  "NAME [--seconds N]: plays a cue (kivo_key_5), the ringback or a ringtone (ringtone:soft) on the speaker")
{
    if (ctl.args.size() != 1)
        ctl.fail(u"Give one sound name"_s);
    const QString name = ctl.args.first();
    // Both are let go before the result is printed: the process ends right after, and an
    // output stream still open at exit trips the sound library's checks.
    static std::unique_ptr<audio::QtPlayerFactory> players = std::make_unique<audio::QtPlayerFactory>();
    static std::unique_ptr<audio::AudioPlayer> player;
    auto finish = [&ctl, name] {
        const qint64 ms = player->duration().count();
        player.reset();
        players.reset();
        ctl.done(QJsonObject{{"sound", name}, {"durationMs", ms}});
    };
    QUrl source;
    if (name == u"ringback"_s) {
        player = players->create(audio::PlayerKind::media);
        source = audio::assetUrl(u"sounds/ringback.wav"_s);
    } else if (name.startsWith(u"ringtone:"_s)) {
        const QString which = name.mid(9);
        for (const auto& r : audio::ringtones)
            if (which == QLatin1String(r.name))
                source = audio::assetUrl(audio::ringtoneAsset(r.value));
        if (source.isEmpty())
            ctl.fail(u"Unknown ringtone: %1"_s.arg(which));
        player = players->create(audio::PlayerKind::media);
    } else {
        player = players->create(audio::PlayerKind::cue);
        source = audio::assetUrl(u"sounds/%1.wav"_s.arg(name));
    }
    QObject::connect(player.get(), &audio::AudioPlayer::failed, [&ctl, name](const QString& message) {
        player.reset();
        players.reset();
        ctl.fail(u"Could not play %1: %2"_s.arg(name, message));
    });
    QObject::connect(player.get(), &audio::AudioPlayer::completed, finish);
    player->setReleaseMode(audio::ReleaseMode::stop);
    player->setSource(source);
    player->play();
    if (ctl.hasOption(u"seconds"_s))
        QTimer::singleShot(std::chrono::seconds(ctl.option(u"seconds"_s).toInt()), finish);
}
