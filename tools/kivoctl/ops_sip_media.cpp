// Media engine operations, for scripted checks of the audio devices and of ICE gathering
// against an account's servers.
#include "kivoctl.h"

#include "core/sip/media/media_engine.h"
#include "core/sip/media/sdp_munging.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace kivo::media;

// The answer comes from the callback of listDevices, which ends in exactly one of ctl.fail and
// ctl.done. It holds ctl by reference, so ctl has to outlive this function whenever the callback
// runs later.
KIVOCTL_OPERATION(media_devices, "media-devices", "the audio inputs and outputs, each kind headed by \"default\"")
{
    auto* engine = new MediaEngine({}, qApp); // lives until the process ends with the answer
    engine->listDevices([&ctl](const QList<AudioDevice>& devices, const QString& error) {
        if (!error.isEmpty()) {
            ctl.fail(QStringLiteral("Could not list audio devices (%1).").arg(error));
            return;
        }
        QJsonArray list;
        for (const AudioDevice& d : devices)
            list.append(QJsonObject{{"id", d.id}, {"kind", d.kind}, {"label", d.label}});
        ctl.done(QJsonObject{{"devices", list}});
    });
}

KIVOCTL_OPERATION(media_offer, "media-offer",
                  "[--stun URL] [--turn URL --user U] [--relay-only] [--loopback]: gathers ICE candidates "
                  "and prints the offer (the TURN credential from KIVO_TURN_CREDENTIAL or the first line of stdin)")
{
    // The engine is built from these options, so they are filled in before it is constructed.
    EngineOptions options;
    options.input = InputMode::Tone;
    options.loopbackIce = ctl.flag(QStringLiteral("loopback"));
    auto* engine = new MediaEngine(options, qApp);
    kivo::sip::MediaOptions media;
    media.relayOnly = ctl.flag(QStringLiteral("relay-only"));
    // Each --stun value becomes a server entry of its own with blank user and credential: two
    // values give two entries, none adds nothing.
    for (const QString& url : ctl.options(QStringLiteral("stun")))
        media.iceServers.append(kivo::sip::IceServer{{url}, {}, {}});
    const QStringList turn = ctl.options(QStringLiteral("turn"));
    // The secret is asked for only when a TURN server was named, so a run without --turn never
    // waits for input. One user and one credential serve all TURN URLs.
    const QString credential = turn.isEmpty() ? QString() : ctl.secret("KIVO_TURN_CREDENTIAL", "TURN credential");
    for (const QString& url : turn)
        media.iceServers.append(kivo::sip::IceServer{{url}, ctl.option(QStringLiteral("user")), credential});
    // release() gives up the smart pointer's ownership and setParent hands it to the engine.
    // Without release the session would be destroyed when this function returns.
    auto* session = engine->createConnection(media).release();
    session->setParent(engine);
    session->createOffer(kivo::sip::MediaDirection::SendRecv, [&ctl](const kivo::sip::SdpResult& r) {
        if (!r.ok()) {
            ctl.fail(r.error);
            return;
        }
        // The candidate types are read out of the SDP itself, so they describe exactly the offer
        // printed beside them.
        ctl.done(QJsonObject{{"sdp", r.sdp}, {"candidateTypes", QJsonArray::fromStringList(sdp::candidateTypes(r.sdp))}});
    });
}
