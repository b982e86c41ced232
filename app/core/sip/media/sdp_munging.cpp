/*
 * Reads and rewrites SDP text for the WebRTC engine and the far end. Each function parses the text
 * it is given, works on the message and prints it again, so nothing is kept between calls and
 * results can be chained as plain strings. Most go through `edited` or `readAudio`, which pick the
 * first audio section and hand back the input or a fallback when there is none. The codec found by
 * `firstSupportedCodec` has the form that `withOnlyCodec`, `withTelephoneEvents` and
 * `asTheirAnswer` take. Order matters for addresses: `withDefaultCandidate` sees only candidates
 * already in the text, so it belongs after `withCandidates`.
 */
#include "sdp_munging.h"

#include "sdp_message.h"

#include "core/sip/ua/sdp_direction.h"

#include <QSet>

#include <algorithm>

namespace kivo::media::sdp {
namespace {

using sip::MediaDirection;

// One payload type with its encoding. The upper-case name lets the comparisons here use plain
// equality, although SDP encoding names are case-insensitive. Channels are not kept.
struct RtpMap {
    int pt = -1;
    QString name; // upper case
    int clockRate = 0;
};

// GStreamer hands sections out read-only, but they are the message's own, which is what we edit.
GstSDPMedia* mediaAt(GstSDPMessage* message, guint i)
{
    return const_cast<GstSDPMedia*>(gst_sdp_message_get_media(message, i));
}

// The first audio section.
GstSDPMedia* audioOf(GstSDPMessage* message)
{
    for (guint i = 0; i < gst_sdp_message_medias_len(message); ++i)
        if (g_strcmp0(gst_sdp_media_get_media(mediaAt(message, i)), "audio") == 0)
            return mediaAt(message, i);
    return nullptr;
}

// Parses, lets `edit` change the message and its audio section, and prints the result. The text
// comes back as it was when there is no audio section or the edit says it changed nothing.
template <class Edit>
QString edited(const QString& sdp, Edit edit)
{
    // The message lives only for this call, so an edit must not keep pointers into it. Returning
    // the input instead of a reprint matters to callers that compare texts, because printing can
    // reorder or drop lines the reader skipped.
    SdpMessage message = parseSdp(sdp);
    GstSDPMedia* audio = message ? audioOf(message.get()) : nullptr;
    if (!audio || !edit(message.get(), audio))
        return sdp;
    return sdpText(message.get());
}

// Reads the audio section of the SDP; `fallback` when there is none.
template <class Read, class Result>
Result readAudio(const QString& sdp, Read read, Result fallback)
{
    // The message is freed on return, so `read` has to give back values that own their data.
    // `Result` is deduced from the fallback, which is why callers pass a typed empty value.
    SdpMessage message = parseSdp(sdp);
    GstSDPMedia* audio = message ? audioOf(message.get()) : nullptr;
    return audio ? read(message.get(), audio) : fallback;
}

// Both helpers copy, so their results stay valid after the attribute is removed. An attribute
// without a value reads as an empty string.
QByteArray keyOf(const GstSDPAttribute* a) { return QByteArray(a->key); }
QString valueOf(const GstSDPAttribute* a) { return QString::fromUtf8(a->value); }

void insertAttribute(GstSDPMedia* media, int at, const char* key, const QString& value)
{
    // Setting the attribute duplicates both strings, and inserting hands them to the section along
    // with the struct. Clearing `attribute` here afterwards would leave the section with freed
    // strings.
    GstSDPAttribute attribute{};
    gst_sdp_attribute_set(&attribute, key, value.toUtf8().constData());
    // GStreamer inserts before an existing attribute only; -1 appends
    gst_sdp_media_insert_attribute(media, at < int(gst_sdp_media_attributes_len(media)) ? at : -1, &attribute);
}

// Removes the attributes that match, of a section or of the session; gives how many went.
template <class Owner, class Length, class Get, class Remove, class Pred>
int removeWhere(Owner* owner, Length length, Get get, Remove remove, Pred pred)
{
    // Runs from the last index to the first, because a removal shifts the later attributes down;
    // going forward would skip the neighbour of each one removed.
    int removed = 0;
    for (int i = int(length(owner)) - 1; i >= 0; --i)
        if (pred(get(owner, guint(i)))) {
            remove(owner, guint(i));
            ++removed;
        }
    return removed;
}

template <class Pred>
int removeAttributes(GstSDPMedia* media, Pred pred)
{
    return removeWhere(media, gst_sdp_media_attributes_len, gst_sdp_media_get_attribute, gst_sdp_media_remove_attribute,
                       pred);
}

template <class Pred>
int removeAttributes(GstSDPMessage* message, Pred pred)
{
    return removeWhere(message, gst_sdp_message_attributes_len, gst_sdp_message_get_attribute,
                       gst_sdp_message_remove_attribute, pred);
}

QStringList formatsOf(const GstSDPMedia* media)
{
    QStringList formats;
    for (guint i = 0; i < gst_sdp_media_formats_len(media); ++i)
        formats << QString::fromUtf8(gst_sdp_media_get_format(media, i));
    return formats;
}

// "<pt> <name>/<rate>[/<channels>]"
std::optional<RtpMap> readRtpMap(const QString& value)
{
    // "111 opus/48000/2" gives {111, "OPUS", 48000}. A value with no space, no rate or a number
    // that does not parse gives nothing, so the caller can fall back to the static types.
    const QString v = value.trimmed();
    const qsizetype space = v.indexOf(QLatin1Char(' '));
    bool ptOk = false, rateOk = false;
    const int pt = space > 0 ? v.left(space).toInt(&ptOk) : -1;
    const QStringList encoding = v.mid(space + 1).trimmed().split(QLatin1Char('/'));
    const int rate = encoding.size() >= 2 ? encoding[1].toInt(&rateOk) : 0;
    if (!ptOk || !rateOk || encoding[0].isEmpty())
        return std::nullopt;
    return RtpMap{pt, encoding[0].toUpper(), rate};
}

// The payload type a per-format attribute (rtpmap, fmtp, rtcp-fb) is about; -1 for others.
int formatOfAttribute(const GstSDPAttribute* a)
{
    // A wildcard such as "rtcp-fb:* nack" does not parse as a number and gives -1, so it counts as
    // belonging to no single format and survives when other formats are stripped.
    const QByteArray key = keyOf(a);
    if (key != "rtpmap" && key != "fmtp" && key != "rtcp-fb")
        return -1;
    const QString v = valueOf(a);
    const qsizetype space = v.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int pt = space > 0 ? v.left(space).toInt(&ok) : -1;
    return ok ? pt : -1;
}

// Lets a format listed without an rtpmap, which SDP allows for static types, still be recognised:
// 0 becomes PCMU and 8 becomes PCMA, both at 8000 Hz.
std::optional<RtpMap> staticMap(int pt)
{
    const QString name = staticPayloadCodec(pt);
    return name.isEmpty() ? std::nullopt : std::optional(RtpMap{pt, name, 8000});
}

// Walks the format list rather than the attributes, so the result keeps the order of preference
// given on the media line. The first readable rtpmap for a number wins, then the static table; a
// format known to neither is left out, so the list can be shorter than the format list.
QList<RtpMap> mapsOf(const GstSDPMedia* media)
{
    QList<RtpMap> maps;
    for (const QString& f : formatsOf(media)) {
        const int pt = f.toInt();
        std::optional<RtpMap> found;
        for (guint i = 0; i < gst_sdp_media_attributes_len(media) && !found; ++i) {
            const GstSDPAttribute* a = gst_sdp_media_get_attribute(media, i);
            if (keyOf(a) != "rtpmap")
                continue;
            auto m = readRtpMap(valueOf(a));
            if (m && m->pt == pt)
                found = m;
        }
        if (!found)
            found = staticMap(pt);
        if (found)
            maps.append(*found);
    }
    return maps;
}

QString rtpMapValue(const Codec& codec)
{
    // Opus is declared with two channels whatever is really sent, as its RTP format requires: "111
    // OPUS/48000/2", against "0 PCMU/8000" for the others.
    const bool opus = codec.name == QLatin1String("OPUS");
    return QStringLiteral("%1 %2/%3%4")
        .arg(codec.payloadType)
        .arg(codec.name)
        .arg(codec.clockRate)
        .arg(opus ? QStringLiteral("/2") : QString());
}

QString eventRtpMapValue(int pt, int clockRate)
{
    return QStringLiteral("%1 telephone-event/%2").arg(pt).arg(clockRate);
}

QString eventFmtpValue(int pt)
{
    // Events 0-15 are the sixteen DTMF keys: the digits, *, # and A-D.
    return QStringLiteral("%1 0-15").arg(pt);
}

// candidate:<foundation> <component> <transport> <priority> <address> <port> typ <type> ...
QStringList candidateParts(const GstSDPAttribute* a)
{
    return keyOf(a) == "candidate" ? valueOf(a).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

QString candidateType(const QStringList& parts)
{
    // Searches for the "typ" keyword instead of assuming its position; a candidate without it, or
    // with nothing after it, gives an empty type.
    const int typ = int(parts.indexOf(QStringLiteral("typ")));
    return typ >= 0 && typ + 1 < parts.size() ? parts[typ + 1] : QString();
}

bool isDirection(const GstSDPAttribute* a)
{
    return sip::directionOfAttribute(QByteArrayView(a->key)).has_value();
}

} // namespace

QString staticPayloadCodec(int payloadType)
{
    // Only static numbers whose codec is also in `supportedCodecs` are listed. An empty result
    // means the number needs an rtpmap to have a meaning.
    if (payloadType == 0)
        return QStringLiteral("PCMU");
    if (payloadType == 8)
        return QStringLiteral("PCMA");
    return {};
}

QStringList supportedCodecs()
{
    // Names are upper case to match `RtpMap::name`. This order does not rank the codecs: the
    // functions here use the list for membership only, and the choice follows the order of the
    // SDP.
    return {QStringLiteral("OPUS"), QStringLiteral("PCMU"), QStringLiteral("PCMA")};
}

std::optional<Codec> firstSupportedCodec(const QString& sdp)
{
    return readAudio(
        sdp,
        [](GstSDPMessage*, GstSDPMedia* audio) -> std::optional<Codec> {
            // The first supported format in the SDP's own order wins. Its telephone-event type
            // must run at the same clock rate, since events share the timestamps of the audio
            // stream. With formats 111 (Opus at 48000), 0 and 101 (events at 8000), Opus is chosen
            // with no event type, leaving -1; with 0 listed first, PCMU is chosen with events on
            // 101.
            const QList<RtpMap> maps = mapsOf(audio);
            for (const RtpMap& m : maps) {
                if (!supportedCodecs().contains(m.name))
                    continue;
                Codec c{m.name, m.pt, m.clockRate, -1};
                for (const RtpMap& e : maps)
                    if (e.name == QLatin1String("TELEPHONE-EVENT") && e.clockRate == m.clockRate) {
                        c.eventPayloadType = e.pt;
                        break;
                    }
                return c;
            }
            return std::nullopt;
        },
        std::optional<Codec>());
}

QString codecPreferences(const QString& sdp)
{
    // Builds a caps list that keeps the SDP's numbers and order, then adds what we support and it
    // did not mention. An empty SDP gives just our own defaults.
    QList<RtpMap> maps = sdp.isEmpty() ? QList<RtpMap>()
                                       : readAudio(
                                             sdp, [](GstSDPMessage*, GstSDPMedia* audio) { return mapsOf(audio); },
                                             QList<RtpMap>());
    QSet<int> used; // every number the SDP gave, to codecs of ours or not
    for (const RtpMap& m : maps)
        used.insert(m.pt);
    // Formats we cannot use are dropped only after their numbers were recorded in `used`, so none
    // of ours can land on a number that already means something else in this SDP.
    maps.removeIf([](const RtpMap& m) {
        return !supportedCodecs().contains(m.name) && m.name != QLatin1String("TELEPHONE-EVENT");
    });
    auto has = [&maps](const QString& name, int rate) {
        return std::any_of(maps.begin(), maps.end(), [&](const RtpMap& m) { return m.name == name && m.clockRate == rate; });
    };
    // Ours follow, each on its usual number unless the SDP gave that number to something else.
    auto add = [&](const QString& name, int pt, int rate) {
        // Name and rate together identify a format, so telephone-event at 48000 and at 8000 are
        // separate entries.
        if (has(name, rate))
            return;
        // Tries the dynamic range from 96 to 127 only while the current number is taken. If the
        // SDP gave 111 to another format and 96 is free, Opus moves to 96. With the whole range
        // taken, `pt` ends on a used number and the codec is left out.
        for (int free = 96; used.contains(pt) && free < 128; ++free)
            pt = free;
        if (used.contains(pt))
            return;
        used.insert(pt);
        maps.append(RtpMap{pt, name, rate});
    };
    add(QStringLiteral("OPUS"), 111, 48000);
    add(QStringLiteral("PCMU"), 0, 8000);
    add(QStringLiteral("PCMA"), 8, 8000);
    add(QStringLiteral("TELEPHONE-EVENT"), 101, 48000);
    add(QStringLiteral("TELEPHONE-EVENT"), 100, 8000);
    QStringList caps;
    // Two passes put every audio codec ahead of the event formats while keeping the order within
    // each group; otherwise an event format the SDP lists early could come before a real codec.
    for (const bool events : {false, true})
        for (const RtpMap& m : maps) {
            if ((m.name == QLatin1String("TELEPHONE-EVENT")) != events)
                continue;
            caps << QStringLiteral("application/x-rtp,media=audio,encoding-name=%1,payload=%2,clock-rate=%3%4")
                        .arg(m.name)
                        .arg(m.pt)
                        .arg(m.clockRate)
                        .arg(m.name == QLatin1String("OPUS") ? QStringLiteral(",encoding-params=(string)2") : QString());
        }
    return caps.join(QLatin1Char(';'));
}

QString withDirection(const QString& sdp, MediaDirection direction)
{
    // The direction may stand at session or at section level, so both are cleared before the
    // single new one is written to the section. Leaving an old attribute in the section would give
    // two contradicting directions.
    return edited(sdp, [direction](GstSDPMessage* message, GstSDPMedia* audio) {
        removeAttributes(message, isDirection);
        removeAttributes(audio, isDirection);
        insertAttribute(audio, 0, sip::directionAttribute(direction).constData(), QString());
        return true;
    });
}

QString withTelephoneEvents(const QString& sdp, const std::optional<Codec>& agreed)
{
    // Adds one event format for each clock rate used by the audio formats, skipping rates that
    // already have one. With Opus on 111 and PCMU on 0, events at 48000 get 101 and events at 8000
    // get 102. If the agreed codec is Opus with events on 110, the 48000 ones get 110 and the 8000
    // ones 101.
    return edited(sdp, [&agreed](GstSDPMessage*, GstSDPMedia* audio) {
        QSet<int> used;
        QList<int> rates;
        QSet<int> rateWithEvents;
        for (const RtpMap& m : mapsOf(audio)) {
            used.insert(m.pt);
            if (m.name == QLatin1String("TELEPHONE-EVENT"))
                rateWithEvents.insert(m.clockRate);
            else if (!rates.contains(m.clockRate))
                rates.append(m.clockRate);
        }
        // Formats that `mapsOf` left out for lack of a mapping still occupy their numbers, so they
        // are counted here as well.
        for (const QString& f : formatsOf(audio))
            used.insert(f.toInt());
        // after the last rtpmap or fmtp, where a reader expects them
        int at = 0;
        for (guint i = 0; i < gst_sdp_media_attributes_len(audio); ++i) {
            const QByteArray key = keyOf(gst_sdp_media_get_attribute(audio, i));
            if (key == "rtpmap" || key == "fmtp")
                at = int(i) + 1;
        }
        bool added = false;
        int next = 101;
        for (int rate : rates) {
            if (rateWithEvents.contains(rate))
                continue;
            int pt = -1;
            // A type stays bound to its format for the whole call: webrtcbin's re-offers list only
            // the codec in use, and a far end keeps sending events on the type it agreed to.
            if (agreed && agreed->clockRate == rate && agreed->eventPayloadType >= 0 && !used.contains(agreed->eventPayloadType)) {
                pt = agreed->eventPayloadType;
            } else {
                while (used.contains(next) && next < 128)
                    ++next;
                if (next >= 128)
                    break;
                pt = next;
            }
            used.insert(pt);
            gst_sdp_media_add_format(audio, QByteArray::number(pt).constData());
            // `at` advances with each insertion, which keeps an rtpmap directly before its fmtp
            // and the rates in the order they were found.
            insertAttribute(audio, at++, "rtpmap", eventRtpMapValue(pt, rate));
            insertAttribute(audio, at++, "fmtp", eventFmtpValue(pt));
            added = true;
        }
        return added;
    });
}

QString withOnlyCodec(const QString& sdp, const Codec& codec)
{
    return edited(sdp, [&codec](GstSDPMessage*, GstSDPMedia* audio) {
        // Leaves the section with the chosen codec first and its event type, if any, second.
        // Attributes already present for these two survive, so settings such as Opus fmtp
        // parameters are kept; only what is lacking gets added below.
        const bool events = codec.eventPayloadType >= 0;
        for (int i = int(gst_sdp_media_formats_len(audio)) - 1; i >= 0; --i)
            gst_sdp_media_remove_format(audio, guint(i));
        gst_sdp_media_add_format(audio, QByteArray::number(codec.payloadType).constData());
        if (events)
            gst_sdp_media_add_format(audio, QByteArray::number(codec.eventPayloadType).constData());
        removeAttributes(audio, [&codec](const GstSDPAttribute* a) {
            const int pt = formatOfAttribute(a);
            // Attributes that concern no single format give -1. Without the `pt >= 0` test,
            // candidates, ICE credentials and the fingerprint would be removed along with the
            // other codecs.
            return pt >= 0 && pt != codec.payloadType && pt != codec.eventPayloadType;
        });
        bool haveMap = false, haveEventMap = false, haveEventFmtp = false;
        for (guint i = 0; i < gst_sdp_media_attributes_len(audio); ++i) {
            const GstSDPAttribute* a = gst_sdp_media_get_attribute(audio, i);
            const int pt = formatOfAttribute(a);
            if (keyOf(a) == "rtpmap")
                (pt == codec.payloadType ? haveMap : haveEventMap) = true;
            else if (keyOf(a) == "fmtp" && pt == codec.eventPayloadType)
                haveEventFmtp = true;
        }
        // A static type is understood without an rtpmap, so for PCMU on 0 or PCMA on 8 none is
        // added; any dynamic number would be meaningless without one.
        if (!haveMap && !staticMap(codec.payloadType))
            gst_sdp_media_add_attribute(audio, "rtpmap", rtpMapValue(codec).toUtf8().constData());
        if (events && !haveEventMap)
            gst_sdp_media_add_attribute(audio, "rtpmap",
                                        eventRtpMapValue(codec.eventPayloadType, codec.clockRate).toUtf8().constData());
        if (events && !haveEventFmtp)
            gst_sdp_media_add_attribute(audio, "fmtp", eventFmtpValue(codec.eventPayloadType).toUtf8().constData());
        return true;
    });
}

QString withCodecAdded(const QString& sdp, const Codec& codec)
{
    return edited(sdp, [&codec](GstSDPMessage*, GstSDPMedia* audio) {
        // Only the number is compared: if it is already listed, the text comes back unchanged.
        // Otherwise the codec goes to the end of the format list, as the least preferred.
        if (formatsOf(audio).contains(QString::number(codec.payloadType)))
            return false;
        gst_sdp_media_add_format(audio, QByteArray::number(codec.payloadType).constData());
        if (!staticMap(codec.payloadType))
            insertAttribute(audio, 0, "rtpmap", rtpMapValue(codec));
        return true;
    });
}

QString withCandidates(const QString& sdp, const QStringList& candidates)
{
    return edited(sdp, [&candidates](GstSDPMessage*, GstSDPMedia* audio) {
        // Holds values without the "a=candidate:" prefix, the form GStreamer stores. Stripping the
        // same prefixes from the incoming strings below lets "a=candidate:X", "candidate:X" and
        // "X" count as one candidate, including repeats within the list itself.
        QSet<QString> present;
        int end = -1;
        for (guint i = 0; i < gst_sdp_media_attributes_len(audio); ++i) {
            const GstSDPAttribute* a = gst_sdp_media_get_attribute(audio, i);
            if (keyOf(a) == "candidate")
                present.insert(valueOf(a));
            else if (keyOf(a) == "end-of-candidates")
                end = int(i);
        }
        QStringList added;
        for (QString c : candidates) {
            if (c.startsWith(QLatin1String("a=")))
                c = c.mid(2);
            if (c.startsWith(QLatin1String("candidate:")))
                c = c.mid(10);
            if (!present.contains(c)) {
                present.insert(c);
                added.append(c);
            }
        }
        // With an end marker already present and nothing new, the text is left untouched; a text
        // without the marker still gets one, even for an empty list.
        if (added.isEmpty() && end >= 0)
            return false;
        // New candidates go before an existing end marker, since that line says no more follow.
        // `at` grows with each one, so they keep the order in which they were passed.
        int at = end >= 0 ? end : int(gst_sdp_media_attributes_len(audio));
        for (const QString& c : added)
            insertAttribute(audio, at++, "candidate", c);
        if (end < 0)
            gst_sdp_media_add_attribute(audio, "end-of-candidates", "");
        return true;
    });
}

QString withoutCandidateTypes(const QString& sdp, const QStringList& types)
{
    return edited(sdp, [&types](GstSDPMessage* message, GstSDPMedia*) {
        auto unwanted = [&types](const GstSDPAttribute* a) {
            const QStringList parts = candidateParts(a);
            return !parts.isEmpty() && types.contains(candidateType(parts));
        };
        int removed = 0;
        // Covers every section, not just the audio one, though `edited` still needs an audio
        // section to exist. The count decides whether the text is reprinted at all.
        for (guint i = 0; i < gst_sdp_message_medias_len(message); ++i)
            removed += removeAttributes(mediaAt(message, i), unwanted);
        return removed > 0;
    });
}

QStringList candidateTypes(const QString& sdp)
{
    return readAudio(
        sdp,
        [](GstSDPMessage*, GstSDPMedia* audio) {
            // One entry per candidate, repeats included: two host candidates and a relay give
            // "host", "host", "relay".
            QStringList types;
            for (guint i = 0; i < gst_sdp_media_attributes_len(audio); ++i) {
                const QStringList parts = candidateParts(gst_sdp_media_get_attribute(audio, i));
                if (!parts.isEmpty())
                    types.append(candidateType(parts));
            }
            return types;
        },
        QStringList());
}

QString withDefaultCandidate(const QString& sdp)
{
    return edited(sdp, [](GstSDPMessage*, GstSDPMedia* audio) {
        // Most widely reachable first: a relay address works from nearly anywhere, a host address
        // perhaps only on the local network. This serves readers that take the address from the
        // media and connection lines rather than from the candidates.
        static const QStringList preference{QStringLiteral("relay"), QStringLiteral("srflx"), QStringLiteral("host")};
        QStringList best;
        int bestRank = int(preference.size());
        for (guint i = 0; i < gst_sdp_media_attributes_len(audio); ++i) {
            const QStringList parts = candidateParts(gst_sdp_media_get_attribute(audio, i));
            // Eight parts reach up to the type, which guarantees that the address at index 4 and
            // the port at index 5 exist. Only component 1, which carries RTP, and UDP qualify.
            if (parts.size() < 8 || parts[1] != QLatin1String("1") || parts[2].toUpper() != QLatin1String("UDP"))
                continue;
            const int rank = int(preference.indexOf(candidateType(parts)));
            // A type outside the list has rank -1 and is passed over. The strict comparison keeps
            // the first candidate among several of the same type; their priority field plays no
            // part.
            if (rank >= 0 && rank < bestRank) {
                bestRank = rank;
                best = parts;
            }
        }
        bool portOk = false;
        const uint port = best.isEmpty() ? 0 : best[5].toUInt(&portOk);
        if (!portOk || port > 65535)
            return false;
        const QByteArray address = best[4].toUtf8();
        const char* addressType = address.contains(':') ? "IP6" : "IP4";
        gst_sdp_media_set_port_info(audio, port, gst_sdp_media_get_num_ports(audio));
        // A connection line in the section overrides one at session level, so adding it here is
        // enough and the session's own line can stay.
        if (gst_sdp_media_connections_len(audio) == 0) {
            gst_sdp_media_add_connection(audio, "IN", addressType, address.constData(), 0, 0);
            return true;
        }
        for (guint i = 0; i < gst_sdp_media_connections_len(audio); ++i) {
            // Filled anew on each round because the section takes over its strings when the
            // connection is replaced; sharing one struct would make several connections own the
            // same memory.
            GstSDPConnection c{};
            gst_sdp_connection_set(&c, "IN", addressType, address.constData(), 0, 0);
            gst_sdp_media_replace_connection(audio, i, &c);
        }
        return true;
    });
}

QString withOrigin(const QString& sdp, quint64 sessionId, quint64 version)
{
    return edited(sdp, [sessionId, version](GstSDPMessage* message, GstSDPMedia*) {
        auto trickle = [](const GstSDPAttribute* a) {
            return keyOf(a) == "ice-options" && valueOf(a) == QLatin1String("trickle");
        };
        // Every SDP we hand over is complete, so announcing trickle would tell the far end to
        // expect more candidates. Only a value that is exactly "trickle" is removed, at session
        // level and in each section.
        removeAttributes(message, trickle);
        for (guint i = 0; i < gst_sdp_message_medias_len(message); ++i)
            removeAttributes(mediaAt(message, i), trickle);
        const GstSDPOrigin* o = gst_sdp_message_get_origin(message);
        if (o->sess_id && o->nettype && o->addrtype && o->addr) {
            // copies: setting the origin frees the strings it had
            const QByteArray user = o->username ? o->username : "-", net = o->nettype, type = o->addrtype,
                             address = o->addr;
            gst_sdp_message_set_origin(message, user.constData(), QByteArray::number(sessionId).constData(),
                                       QByteArray::number(version).constData(), net.constData(), type.constData(),
                                       address.constData());
        }
        return true;
    });
}

QString withoutOrigin(const QString& sdp)
{
    SdpMessage message = parseSdp(sdp);
    if (!message)
        return sdp;
    // A constant origin lets two descriptions that differ only in session id, version or origin
    // address print alike. This works without `edited`, so an SDP with no audio section is
    // normalised too.
    gst_sdp_message_set_origin(message.get(), "-", "0", "0", "IN", "IP4", "0.0.0.0");
    return sdpText(message.get());
}

QString transportProblem(const QString& sdp)
{
    // Gives a text for the first problem found, or an empty string when there is none. Only the
    // presence of the attributes is checked, not their values.
    SdpMessage message = parseSdp(sdp);
    GstSDPMedia* audio = message ? audioOf(message.get()) : nullptr;
    if (!audio)
        return QStringLiteral("The offer has no audio");
    const QString proto = QString::fromUtf8(gst_sdp_media_get_proto(audio)).toUpper();
    // "RTP/SAVPF" with a fingerprint is how older gateways wrote DTLS-SRTP.
    if (!proto.endsWith(QLatin1String("RTP/SAVPF")) && !proto.endsWith(QLatin1String("RTP/SAVP")))
        return QStringLiteral("The offer's audio is %1, not DTLS-SRTP").arg(proto.isEmpty() ? QStringLiteral("unnamed") : proto);
    auto has = [&](const char* key) {
        // ICE and DTLS attributes may be given once for the whole session instead of in each
        // section, so either place counts.
        return gst_sdp_media_get_attribute_val(audio, key) || gst_sdp_message_get_attribute_val(message.get(), key);
    };
    if (!has("ice-ufrag") || !has("ice-pwd"))
        return QStringLiteral("The offer has no ICE credentials");
    if (!has("fingerprint"))
        return QStringLiteral("The offer has no DTLS fingerprint");
    return {};
}

QString asTheirAnswer(const QString& theirOffer, const QString& ourAnswer, const Codec& agreed)
{
    // Recasts their offer as the answer they would have given to us, reduced to the agreed codec.
    // An offer usually says "actpass", which is not a valid answer, so their DTLS role is derived
    // as the opposite of ours: if we answered "active" they become "passive", and if we answered
    // "passive" they become "active".
    const QString ours = readAudio(
        ourAnswer,
        [](GstSDPMessage* message, GstSDPMedia* audio) {
            const gchar* v = gst_sdp_media_get_attribute_val(audio, "setup");
            if (!v)
                v = gst_sdp_message_get_attribute_val(message, "setup");
            return QString::fromUtf8(v ? v : "");
        },
        QString());
    const char* theirs = ours == QLatin1String("passive") ? "active" : "passive";
    return edited(withOnlyCodec(theirOffer, agreed), [theirs](GstSDPMessage* message, GstSDPMedia* audio) {
        auto isSetup = [](const GstSDPAttribute* a) { return keyOf(a) == "setup"; };
        removeAttributes(message, isSetup);
        removeAttributes(audio, isSetup);
        gst_sdp_media_add_attribute(audio, "setup", theirs);
        return true;
    });
}

QString transportKey(const QString& sdp)
{
    SdpMessage message = parseSdp(sdp);
    if (!message)
        return {};
    // Two SDPs with equal keys use the same ICE credentials and DTLS fingerprints, whatever else
    // differs, such as codecs, direction or candidates. Session attributes come first, then each
    // section in order.
    QStringList parts;
    auto take = [&parts](const GstSDPAttribute* a) {
        const QByteArray key = keyOf(a);
        if (key == "ice-ufrag" || key == "ice-pwd" || key == "fingerprint")
            parts.append(QString::fromUtf8(key) + QLatin1Char(':') + valueOf(a));
    };
    for (guint i = 0; i < gst_sdp_message_attributes_len(message.get()); ++i)
        take(gst_sdp_message_get_attribute(message.get(), i));
    for (guint m = 0; m < gst_sdp_message_medias_len(message.get()); ++m) {
        const GstSDPMedia* media = gst_sdp_message_get_media(message.get(), m);
        for (guint i = 0; i < gst_sdp_media_attributes_len(media); ++i)
            take(gst_sdp_media_get_attribute(media, i));
    }
    // Sections sharing one transport repeat the same values, so each distinct line is kept once,
    // at its first position.
    parts.removeDuplicates();
    return parts.join(QLatin1Char('\n'));
}

} // namespace kivo::media::sdp
