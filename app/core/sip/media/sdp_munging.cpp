#include "sdp_munging.h"

#include <QRegularExpression>
#include <QSet>

namespace kivo::media::sdp {
namespace {

using sip::MediaDirection;

QStringList splitLines(const QString& sdp)
{
    QStringList lines = sdp.split(QRegularExpression(QStringLiteral("\r?\n")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString joinLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// [begin, end) of the first audio m-section (begin is the m= line), or {-1,-1}.
std::pair<int, int> audioSection(const QStringList& lines)
{
    int begin = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("m=")))
            continue;
        if (begin >= 0)
            return {begin, i};
        if (lines[i].startsWith(QLatin1String("m=audio ")))
            begin = i;
    }
    return begin >= 0 ? std::pair{begin, int(lines.size())} : std::pair{-1, -1};
}

int firstMediaLine(const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QLatin1String("m=")))
            return i;
    return int(lines.size());
}

QStringList formatsOf(const QString& mline)
{
    // m=audio <port> <proto> <fmt> ...
    const QStringList parts = mline.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.mid(3);
}

struct RtpMap {
    int pt = -1;
    QString name;
    int clockRate = 0;
};

std::optional<RtpMap> parseRtpMap(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("^a=rtpmap:(\\d+) ([^/]+)/(\\d+)"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return RtpMap{m.captured(1).toInt(), m.captured(2).toUpper(), m.captured(3).toInt()};
}

// Static payload types need no rtpmap line.
std::optional<RtpMap> staticMap(int pt)
{
    if (pt == 0)
        return RtpMap{0, QStringLiteral("PCMU"), 8000};
    if (pt == 8)
        return RtpMap{8, QStringLiteral("PCMA"), 8000};
    return std::nullopt;
}

QList<RtpMap> mapsOf(const QStringList& lines, std::pair<int, int> section)
{
    QList<RtpMap> maps;
    const QStringList formats = formatsOf(lines[section.first]);
    for (const QString& f : formats) {
        const int pt = f.toInt();
        std::optional<RtpMap> found;
        for (int i = section.first + 1; i < section.second && !found; ++i) {
            auto m = parseRtpMap(lines[i]);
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

bool isDirectionLine(const QString& line)
{
    return line == QLatin1String("a=sendrecv") || line == QLatin1String("a=sendonly")
        || line == QLatin1String("a=recvonly") || line == QLatin1String("a=inactive");
}

MediaDirection parseDirection(const QString& line)
{
    if (line == QLatin1String("a=sendonly"))
        return MediaDirection::SendOnly;
    if (line == QLatin1String("a=recvonly"))
        return MediaDirection::RecvOnly;
    if (line == QLatin1String("a=inactive"))
        return MediaDirection::Inactive;
    return MediaDirection::SendRecv;
}

QString directionLine(MediaDirection d)
{
    switch (d) {
    case MediaDirection::SendOnly: return QStringLiteral("a=sendonly");
    case MediaDirection::RecvOnly: return QStringLiteral("a=recvonly");
    case MediaDirection::Inactive: return QStringLiteral("a=inactive");
    case MediaDirection::SendRecv: break;
    }
    return QStringLiteral("a=sendrecv");
}

MediaDirection fromFlags(bool send, bool recv)
{
    if (send && recv)
        return MediaDirection::SendRecv;
    if (send)
        return MediaDirection::SendOnly;
    if (recv)
        return MediaDirection::RecvOnly;
    return MediaDirection::Inactive;
}

QString candidateType(const QString& line)
{
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int typ = int(parts.indexOf(QStringLiteral("typ")));
    return typ >= 0 && typ + 1 < parts.size() ? parts[typ + 1] : QString();
}

} // namespace

QStringList supportedCodecs()
{
    return {QStringLiteral("OPUS"), QStringLiteral("PCMU"), QStringLiteral("PCMA")};
}

std::optional<Codec> firstSupportedCodec(const QString& sdp)
{
    const QStringList lines = splitLines(sdp);
    const auto section = audioSection(lines);
    if (section.first < 0)
        return std::nullopt;
    const QList<RtpMap> maps = mapsOf(lines, section);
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
}

MediaDirection directionOf(const QString& sdp)
{
    const QStringList lines = splitLines(sdp);
    const auto section = audioSection(lines);
    if (section.first >= 0)
        for (int i = section.first + 1; i < section.second; ++i)
            if (isDirectionLine(lines[i]))
                return parseDirection(lines[i]);
    for (int i = 0; i < firstMediaLine(lines); ++i)
        if (isDirectionLine(lines[i]))
            return parseDirection(lines[i]);
    return MediaDirection::SendRecv;
}

QString withDirection(const QString& sdp, MediaDirection direction)
{
    QStringList lines = splitLines(sdp);
    if (audioSection(lines).first < 0)
        return sdp;
    // Session-level direction lines go too: the media line decides.
    lines.removeIf([](const QString& l) { return isDirectionLine(l); });
    const auto section = audioSection(lines);
    // Attributes follow the media line's i=, c=, b= and k= lines: a relay that parses strictly
    // refuses the offer otherwise (webrtcbin itself writes the direction before c=).
    int at = section.first + 1;
    while (at < section.second && lines[at].size() > 1 && lines[at][1] == QLatin1Char('=')
           && QStringLiteral("icbk").contains(lines[at][0]))
        ++at;
    lines.insert(at, directionLine(direction));
    return joinLines(lines);
}

bool sends(MediaDirection d)
{
    return d == MediaDirection::SendRecv || d == MediaDirection::SendOnly;
}

bool receives(MediaDirection d)
{
    return d == MediaDirection::SendRecv || d == MediaDirection::RecvOnly;
}

MediaDirection answerDirection(MediaDirection local, MediaDirection remote)
{
    return fromFlags(sends(local) && receives(remote), receives(local) && sends(remote));
}

MediaDirection negotiatedDirection(MediaDirection local, MediaDirection remoteAnswer)
{
    return answerDirection(local, remoteAnswer);
}

QString withTelephoneEvents(const QString& sdp)
{
    QStringList lines = splitLines(sdp);
    const auto section = audioSection(lines);
    if (section.first < 0)
        return sdp;
    const QList<RtpMap> maps = mapsOf(lines, section);
    QSet<int> used;
    QList<int> rates;
    QSet<int> rateWithEvents;
    for (const RtpMap& m : maps) {
        used.insert(m.pt);
        if (m.name == QLatin1String("TELEPHONE-EVENT"))
            rateWithEvents.insert(m.clockRate);
        else if (!rates.contains(m.clockRate))
            rates.append(m.clockRate);
    }
    for (const QString& f : formatsOf(lines[section.first]))
        used.insert(f.toInt());
    QStringList added;
    QString mline = lines[section.first];
    int next = 101;
    for (int rate : rates) {
        if (rateWithEvents.contains(rate))
            continue;
        while (used.contains(next) && next < 128)
            ++next;
        if (next >= 128)
            break;
        used.insert(next);
        mline += QStringLiteral(" %1").arg(next);
        added << QStringLiteral("a=rtpmap:%1 telephone-event/%2").arg(next).arg(rate)
              << QStringLiteral("a=fmtp:%1 0-15").arg(next);
    }
    if (added.isEmpty())
        return sdp;
    lines[section.first] = mline;
    // rtpmap lines go after the last existing rtpmap/fmtp of the section
    int at = section.first + 1;
    for (int i = section.first + 1; i < section.second; ++i)
        if (lines[i].startsWith(QLatin1String("a=rtpmap:")) || lines[i].startsWith(QLatin1String("a=fmtp:")))
            at = i + 1;
    for (int i = 0; i < added.size(); ++i)
        lines.insert(at + i, added[i]);
    return joinLines(lines);
}

QString withOnlyCodec(const QString& sdp, const Codec& codec)
{
    QStringList lines = splitLines(sdp);
    const auto section = audioSection(lines);
    if (section.first < 0)
        return sdp;
    QSet<QString> keep{QString::number(codec.payloadType)};
    if (codec.eventPayloadType >= 0)
        keep.insert(QString::number(codec.eventPayloadType));
    QStringList parts = lines[section.first].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList head = parts.mid(0, 3);
    head << QString::number(codec.payloadType);
    if (codec.eventPayloadType >= 0)
        head << QString::number(codec.eventPayloadType);
    bool haveMap = false;
    bool haveEventMap = false;
    bool haveEventFmtp = false;
    QStringList out;
    int sectionEnd = -1;
    static const QRegularExpression perFormat(QStringLiteral("^a=(rtpmap|fmtp|rtcp-fb):(\\d+)[ ]"));
    for (int i = 0; i < lines.size(); ++i) {
        if (i == section.first) {
            out.append(head.join(QLatin1Char(' ')));
            continue;
        }
        if (i > section.first && i < section.second) {
            const auto m = perFormat.match(lines[i]);
            if (m.hasMatch()) {
                if (!keep.contains(m.captured(2)))
                    continue;
                const int pt = m.captured(2).toInt();
                if (m.captured(1) == QLatin1String("rtpmap"))
                    (pt == codec.payloadType ? haveMap : haveEventMap) = true;
                if (m.captured(1) == QLatin1String("fmtp") && pt == codec.eventPayloadType)
                    haveEventFmtp = true;
            }
        }
        out.append(lines[i]);
        if (i == section.second - 1)
            sectionEnd = int(out.size());
    }
    if (sectionEnd < 0)
        sectionEnd = int(out.size());
    QStringList added;
    if (!haveMap && !staticMap(codec.payloadType))
        added << QStringLiteral("a=rtpmap:%1 %2/%3%4")
                     .arg(codec.payloadType)
                     .arg(codec.name == QLatin1String("OPUS") ? QStringLiteral("opus") : codec.name)
                     .arg(codec.clockRate)
                     .arg(codec.name == QLatin1String("OPUS") ? QStringLiteral("/2") : QString());
    if (codec.eventPayloadType >= 0 && !haveEventMap)
        added << QStringLiteral("a=rtpmap:%1 telephone-event/%2").arg(codec.eventPayloadType).arg(codec.clockRate);
    if (codec.eventPayloadType >= 0 && !haveEventFmtp)
        added << QStringLiteral("a=fmtp:%1 0-15").arg(codec.eventPayloadType);
    for (int i = 0; i < added.size(); ++i)
        out.insert(sectionEnd + i, added[i]);
    return joinLines(out);
}

QString withCodecAdded(const QString& sdp, const Codec& codec)
{
    QStringList lines = splitLines(sdp);
    const auto section = audioSection(lines);
    if (section.first < 0 || formatsOf(lines[section.first]).contains(QString::number(codec.payloadType)))
        return sdp;
    lines[section.first] += QStringLiteral(" %1").arg(codec.payloadType);
    if (!staticMap(codec.payloadType)) {
        const bool opus = codec.name == QLatin1String("OPUS");
        lines.insert(section.first + 1, QStringLiteral("a=rtpmap:%1 %2/%3%4")
                                            .arg(codec.payloadType)
                                            .arg(opus ? QStringLiteral("OPUS") : codec.name)
                                            .arg(codec.clockRate)
                                            .arg(opus ? QStringLiteral("/2") : QString()));
    }
    return joinLines(lines);
}

QString withCandidates(const QString& sdp, const QStringList& candidates)
{
    QStringList lines = splitLines(sdp);
    const auto section = audioSection(lines);
    if (section.first < 0)
        return sdp;
    QSet<QString> present;
    bool ended = false;
    for (int i = section.first + 1; i < section.second; ++i) {
        if (lines[i].startsWith(QLatin1String("a=candidate:")))
            present.insert(lines[i]);
        if (lines[i] == QLatin1String("a=end-of-candidates"))
            ended = true;
    }
    QStringList added;
    for (QString c : candidates) {
        if (c.startsWith(QLatin1String("a=")))
            c = c.mid(2);
        if (!c.startsWith(QLatin1String("candidate:")))
            c.prepend(QStringLiteral("candidate:"));
        const QString line = QStringLiteral("a=") + c;
        if (!present.contains(line)) {
            present.insert(line);
            added.append(line);
        }
    }
    if (!ended)
        added.append(QStringLiteral("a=end-of-candidates"));
    int at = section.second;
    for (int i = section.first + 1; i < section.second; ++i)
        if (lines[i] == QLatin1String("a=end-of-candidates"))
            at = i;
    for (int i = 0; i < added.size(); ++i)
        lines.insert(at + i, added[i]);
    return joinLines(lines);
}

QString withoutCandidateTypes(const QString& sdp, const QStringList& types)
{
    QStringList out;
    for (const QString& line : splitLines(sdp)) {
        if (line.startsWith(QLatin1String("a=candidate:")) && types.contains(candidateType(line)))
            continue;
        out.append(line);
    }
    return joinLines(out);
}

QStringList candidateTypes(const QString& sdp)
{
    QStringList types;
    const QStringList lines = splitLines(sdp);
    const auto section = audioSection(lines);
    if (section.first < 0)
        return types;
    for (int i = section.first + 1; i < section.second; ++i)
        if (lines[i].startsWith(QLatin1String("a=candidate:")))
            types.append(candidateType(lines[i]));
    return types;
}

QString withDefaultCandidate(const QString& sdp)
{
    QStringList lines = splitLines(sdp);
    const auto section = audioSection(lines);
    if (section.first < 0)
        return sdp;
    static const QStringList preference{QStringLiteral("relay"), QStringLiteral("srflx"), QStringLiteral("host")};
    QStringList best;
    int bestRank = int(preference.size());
    for (int i = section.first + 1; i < section.second; ++i) {
        if (!lines[i].startsWith(QLatin1String("a=candidate:")))
            continue;
        const QStringList parts = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // candidate:<foundation> <component> <transport> <priority> <address> <port> typ <type>
        if (parts.size() < 8 || parts[1] != QLatin1String("1") || parts[2].toUpper() != QLatin1String("UDP"))
            continue;
        const int rank = int(preference.indexOf(candidateType(lines[i])));
        if (rank >= 0 && rank < bestRank) {
            bestRank = rank;
            best = parts;
        }
    }
    if (best.isEmpty())
        return sdp;
    const QString address = best[4];
    const QString port = best[5];
    QStringList m = lines[section.first].split(QLatin1Char(' '));
    if (m.size() > 1)
        m[1] = port;
    lines[section.first] = m.join(QLatin1Char(' '));
    const QString c = QStringLiteral("c=IN %1 %2").arg(address.contains(QLatin1Char(':')) ? QStringLiteral("IP6") : QStringLiteral("IP4"), address);
    bool replaced = false;
    for (int i = section.first + 1; i < section.second; ++i)
        if (lines[i].startsWith(QLatin1String("c="))) {
            lines[i] = c;
            replaced = true;
        }
    if (!replaced) {
        int at = section.first + 1;
        if (at < section.second && lines[at].startsWith(QLatin1String("i=")))
            ++at;
        lines.insert(at, c);
    }
    return joinLines(lines);
}

QString withOrigin(const QString& sdp, quint64 sessionId, quint64 version)
{
    QStringList out;
    for (const QString& line : splitLines(sdp)) {
        if (line == QLatin1String("a=ice-options:trickle"))
            continue;
        if (line.startsWith(QLatin1String("o="))) {
            QStringList parts = line.mid(2).split(QLatin1Char(' '));
            if (parts.size() >= 6) {
                parts[1] = QString::number(sessionId);
                parts[2] = QString::number(version);
                out.append(QStringLiteral("o=") + parts.join(QLatin1Char(' ')));
                continue;
            }
        }
        out.append(line);
    }
    return joinLines(out);
}

QString withoutOrigin(const QString& sdp)
{
    QStringList out;
    for (const QString& line : splitLines(sdp))
        if (!line.startsWith(QLatin1String("o=")))
            out.append(line);
    return joinLines(out);
}

QString transportKey(const QString& sdp)
{
    QStringList parts;
    for (const QString& line : splitLines(sdp))
        if (line.startsWith(QLatin1String("a=ice-ufrag:")) || line.startsWith(QLatin1String("a=ice-pwd:"))
            || line.startsWith(QLatin1String("a=fingerprint:")))
            parts.append(line);
    parts.removeDuplicates();
    return parts.join(QLatin1Char('\n'));
}

} // namespace kivo::media::sdp
