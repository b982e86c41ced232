#pragma once
// Edits and reads of SDP that webrtcbin does not do for us: telephone-event formats, the
// direction attribute, the codec we answer with, gathered candidates (non-trickle) and the
// relay-only filter. All functions work on the first audio m-line; we only ever offer one. An
// SDP without one comes back as it was. Directions are read with sip::sdpDirection, the reader
// the user agent uses.
#include "core/sip/ua/media_session.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kivo::media::sdp {

struct Codec {
    QString name;      // upper case: OPUS, PCMU, PCMA
    int payloadType = -1;
    int clockRate = 0;
    int eventPayloadType = -1; // telephone-event with the same clock rate, -1 when absent
    bool operator==(const Codec&) const = default;
};

// The audio codecs this engine can send and receive, in our order of preference.
QStringList supportedCodecs();

// The codec a static payload type names without an rtpmap line (0: PCMU, 8: PCMA); empty for
// any other type.
QString staticPayloadCodec(int payloadType);

// The first format of the audio m-line that we support, with its telephone-event type.
std::optional<Codec> firstSupportedCodec(const QString& sdp);

// Sets the direction of the audio m-line; session-level directions go, the media line decides.
QString withDirection(const QString& sdp, sip::MediaDirection direction);

// Adds a telephone-event format (events 0-15) for each clock rate of the audio formats that has
// none. The type agreed on earlier in the call is kept for its rate when it is free; new types
// are taken from 101 upwards, skipping types in use.
QString withTelephoneEvents(const QString& sdp, const std::optional<Codec>& agreed = std::nullopt);

// webrtcbin's codec preferences: the codecs of the audio m-line that we support, each with the
// payload type the SDP gave it, and their telephone events, in the SDP's order; then the rest of
// ours, on our usual numbers where the SDP left them free. A payload type, once agreed, names
// the same codec for the rest of the call (RFC 3264 8.3.2), whoever numbered it. An empty SDP
// gives ours: Opus 111, PCMU 0, PCMA 8, telephone events 101 (48 kHz) and 100 (8 kHz).
QString codecPreferences(const QString& sdp);

// Restricts the audio m-line to one codec and its telephone-event format (-1: none), adding
// the rtpmap and fmtp lines that are missing.
QString withOnlyCodec(const QString& sdp, const Codec& codec);

// Adds the codec to the audio m-line when its payload type is not there yet (nothing when the
// type is taken by another format). webrtcbin 1.22 only negotiates codecs that match what it
// already sends, so a far end that changes codec mid-call is shown our current one as well on
// the copy that webrtcbin reads; what we hand out keeps the far end's choice.
QString withCodecAdded(const QString& sdp, const Codec& codec);

// Adds "a=candidate:..." lines (values without the "a=" / "candidate:" prefix are accepted as
// given by webrtcbin) that the audio m-line does not already carry, and a=end-of-candidates.
QString withCandidates(const QString& sdp, const QStringList& candidates);
// Removes candidates whose type ("host", "srflx", "prflx", "relay") is in `types`.
QString withoutCandidateTypes(const QString& sdp, const QStringList& types);
// Types of the candidates of the audio m-line, in order.
QStringList candidateTypes(const QString& sdp);

// Points the m= port and c= address at the best candidate (relay, then srflx, then host), for
// far ends that read the default address instead of the candidates.
QString withDefaultCandidate(const QString& sdp);

// Our own o= line: one session id per call and a version that grows with every description we
// hand out (webrtcbin keeps version 0, and far ends ignore a changed SDP with an unchanged
// version). Also drops "a=ice-options:trickle": we never trickle.
QString withOrigin(const QString& sdp, quint64 sessionId, quint64 version);

// The SDP with its o= line blanked (its version changes with every description), for telling
// whether two descriptions say the same.
QString withoutOrigin(const QString& sdp);

// Why an offer's audio cannot be carried here, or empty: calls run over ICE with DTLS-SRTP only,
// so plain RTP (RTP/AVP, SDES keys) or an offer without ICE credentials or a fingerprint is
// refused before any media is touched.
QString transportProblem(const QString& sdp);

// The far end's offer that we answered, restated as their answer to an offer of ours: only the
// codec we agreed on, and the DTLS role they took (the other one than ours in `ourAnswer`).
// Applying it brings the media back to that agreement when a later offer of ours goes unanswered.
QString asTheirAnswer(const QString& theirOffer, const QString& ourAnswer, const Codec& agreed);

// ICE credentials and DTLS fingerprint: when these change, the far end started a new transport.
QString transportKey(const QString& sdp);

} // namespace kivo::media::sdp
