/*
 * Turns the statistics structure of webrtcbin into a list of flat maps and fills in what that
 * reply lacks. reportsFromStructure builds the list: GValues become QVariants, field names become
 * camelCase keys, and types, loss counts and nominated pairs are settled from other fields.
 * addAudioLevels and addSendingSources then extend the same list in place. StreamTotals::carry is
 * the one step with memory between calls, adding the counts of streams that have gone. It sees
 * only the reports already in the list, so sources added after it are not counted in its totals.
 */
#include "stats_report.h"

#include <gst/webrtc/webrtc.h>

#include <QSet>

#include <algorithm>
#include <cmath>

namespace kivo::media {
namespace {

// The names matter beyond display: later steps select reports by comparing these strings, and
// isRtp and the candidate correction test their endings.
QString typeName(int type)
{
    switch (type) {
    case GST_WEBRTC_STATS_CODEC: return QStringLiteral("codec");
    case GST_WEBRTC_STATS_INBOUND_RTP: return QStringLiteral("inbound-rtp");
    case GST_WEBRTC_STATS_OUTBOUND_RTP: return QStringLiteral("outbound-rtp");
    case GST_WEBRTC_STATS_REMOTE_INBOUND_RTP: return QStringLiteral("remote-inbound-rtp");
    case GST_WEBRTC_STATS_REMOTE_OUTBOUND_RTP: return QStringLiteral("remote-outbound-rtp");
    case GST_WEBRTC_STATS_CSRC: return QStringLiteral("csrc");
    case GST_WEBRTC_STATS_PEER_CONNECTION: return QStringLiteral("peer-connection");
    case GST_WEBRTC_STATS_DATA_CHANNEL: return QStringLiteral("data-channel");
    case GST_WEBRTC_STATS_STREAM: return QStringLiteral("stream");
    case GST_WEBRTC_STATS_TRANSPORT: return QStringLiteral("transport");
    case GST_WEBRTC_STATS_CANDIDATE_PAIR: return QStringLiteral("candidate-pair");
    case GST_WEBRTC_STATS_LOCAL_CANDIDATE: return QStringLiteral("local-candidate");
    case GST_WEBRTC_STATS_REMOTE_CANDIDATE: return QStringLiteral("remote-candidate");
    case GST_WEBRTC_STATS_CERTIFICATE: return QStringLiteral("certificate");
    default: return QStringLiteral("unknown");
    }
}

// A separator is dropped and raises the next character, so "packets-lost" becomes "packetsLost"
// and "gst-rtpjitterbuffer-stats" becomes "gstRtpjitterbufferStats". Other characters keep their
// case, and a trailing separator just disappears.
QString camel(const char* name)
{
    QString out;
    bool upper = false;
    for (const char* p = name; *p; ++p) {
        if (*p == '-' || *p == '_') {
            upper = true;
            continue;
        }
        out.append(upper ? QChar::fromLatin1(*p).toUpper() : QChar::fromLatin1(*p));
        upper = false;
    }
    return out;
}

// Declared ahead because toVariant and toMap call each other for nested structures.
QVariantMap toMap(const GstStructure* s);

// Integers of each width become qint64 and floats become double, so readers of the map meet one
// integer and one floating type. Enums are kept as their number.
QVariant toVariant(const GValue* v)
{
    const GType t = G_VALUE_TYPE(v);
    if (t == G_TYPE_STRING)
        return QString::fromUtf8(g_value_get_string(v));
    if (t == G_TYPE_BOOLEAN)
        return bool(g_value_get_boolean(v));
    if (t == G_TYPE_INT)
        return qint64(g_value_get_int(v));
    if (t == G_TYPE_UINT)
        return qint64(g_value_get_uint(v));
    if (t == G_TYPE_INT64)
        return qint64(g_value_get_int64(v));
    if (t == G_TYPE_UINT64)
        return qint64(g_value_get_uint64(v));
    if (t == G_TYPE_DOUBLE)
        return g_value_get_double(v);
    if (t == G_TYPE_FLOAT)
        return double(g_value_get_float(v));
    if (t == GST_TYPE_STRUCTURE)
        return toMap(gst_value_get_structure(v));
    if (G_TYPE_IS_ENUM(t))
        return qint64(g_value_get_enum(v));
    // An invalid QVariant marks a type with no conversion here, such as an array; toMap leaves
    // such a field out, so contains() on a report means a usable value.
    return {};
}

QVariantMap toMap(const GstStructure* s)
{
    QVariantMap map;
    if (!s)
        return map;
    const int n = gst_structure_n_fields(s);
    for (int i = 0; i < n; ++i) {
        const char* field = gst_structure_nth_field_name(s, i);
        const QVariant value = toVariant(gst_structure_get_value(s, field));
        if (value.isValid())
            map.insert(camel(field), value);
    }
    return map;
}

// 1.22 leaves packetsLost out of inbound-rtp; the jitter buffer and the RTP source count them.
qint64 inboundLost(const QVariantMap& report)
{
    const QVariantMap jb = report.value(QStringLiteral("gstRtpjitterbufferStats")).toMap();
    if (jb.contains(QStringLiteral("numLost")))
        return std::max<qint64>(0, jb.value(QStringLiteral("numLost")).toLongLong());
    const QVariantMap source = report.value(QStringLiteral("gstRtpsourceStats")).toMap();
    return std::max<qint64>(0, source.value(QStringLiteral("packetsLost")).toLongLong());
}

// Also matches the two remote-…-rtp types. Codec reports are included because they carry a "kind"
// as well.
bool isRtp(const QString& type)
{
    return type.endsWith(QLatin1String("-rtp")) || type == QLatin1String("codec");
}

} // namespace

StatsReports reportsFromStructure(const GstStructure* stats)
{
    StatsReports reports;
    if (!stats)
        return reports;
    const int n = gst_structure_n_fields(stats);
    for (int i = 0; i < n; ++i) {
        const GValue* v = gst_structure_get_value(stats, gst_structure_nth_field_name(stats, i));
        // Fields that are not structures are not reports and are passed over.
        if (G_VALUE_TYPE(v) != GST_TYPE_STRUCTURE)
            continue;
        const GstStructure* s = gst_value_get_structure(v);
        QVariantMap report = toMap(s);
        GstWebRTCStatsType type{};
        // toMap has already stored "type" as a plain number; the typed enum is read here to get
        // its name, and a structure without it yields no report.
        if (!gst_structure_get(s, "type", GST_TYPE_WEBRTC_STATS_TYPE, &type, nullptr))
            continue;
        QString name = typeName(type);
        const QString id = report.value(QStringLiteral("id")).toString();
        // The id prefix tells the side more reliably than the type, so it overrides the name. An
        // id with neither prefix keeps the reported type. "candidate-pair" does not end in
        // "-candidate" and is left alone.
        if (name.endsWith(QLatin1String("-candidate"))) {
            if (id.startsWith(QLatin1String("ice-candidate-local")))
                name = QStringLiteral("local-candidate");
            else if (id.startsWith(QLatin1String("ice-candidate-remote")))
                name = QStringLiteral("remote-candidate");
        }
        // Replaces the enum number stored by toMap with the name.
        report.insert(QStringLiteral("type"), name);
        if (name == QLatin1String("inbound-rtp") && !report.contains(QStringLiteral("packetsLost")))
            report.insert(QStringLiteral("packetsLost"), inboundLost(report));
        if (isRtp(name) && !report.contains(QStringLiteral("kind")))
            report.insert(QStringLiteral("kind"), QStringLiteral("audio")); // we carry audio only
        reports.append(report);
    }
    // Done after the loop because a transport may be listed after the pair it selects. A pair that
    // already carries "nominated" keeps its own value.
    QStringList selected;
    for (const QVariantMap& r : reports)
        if (r.value(QStringLiteral("type")) == QLatin1String("transport"))
            selected.append(r.value(QStringLiteral("selectedCandidatePairId")).toString());
    for (QVariantMap& r : reports)
        if (r.value(QStringLiteral("type")) == QLatin1String("candidate-pair") && !r.contains(QStringLiteral("nominated")))
            r.insert(QStringLiteral("nominated"), selected.contains(r.value(QStringLiteral("id")).toString()));
    return reports;
}

// Amplitude scale, hence the division by 20: -20 dB gives 0.1 and -40 dB gives 0.01. Digital
// silence arrives as minus infinity and gives 0.0, as does NaN; values above 0 dB are held at 1.0.
double linearLevel(double rmsDb)
{
    if (!std::isfinite(rmsDb))
        return 0.0;
    return std::clamp(std::pow(10.0, rmsDb / 20.0), 0.0, 1.0);
}

void addAudioLevels(StatsReports& reports, std::optional<double> remoteRmsDb, std::optional<double> localRmsDb)
{
    // There is one measured level for the far end, so every inbound audio report receives the same
    // value.
    if (remoteRmsDb)
        for (QVariantMap& r : reports)
            if (r.value(QStringLiteral("type")) == QLatin1String("inbound-rtp")
                && r.value(QStringLiteral("kind")) == QLatin1String("audio"))
                r.insert(QStringLiteral("audioLevel"), linearLevel(*remoteRmsDb));
    if (localRmsDb)
        reports.append(QVariantMap{{QStringLiteral("type"), QStringLiteral("media-source")},
                                   {QStringLiteral("id"), QStringLiteral("media-source-audio")},
                                   {QStringLiteral("kind"), QStringLiteral("audio")},
                                   {QStringLiteral("audioLevel"), linearLevel(*localRmsDb)}});
}

void addSendingSources(StatsReports& reports, const GstStructure* sessionStats)
{
    const GValue* sources = sessionStats ? gst_structure_get_value(sessionStats, "source-stats") : nullptr;
    if (!sources || !G_VALUE_HOLDS(sources, G_TYPE_VALUE_ARRAY))
        return;
    // SSRCs already reported are collected first, so a stream that webrtcbin lists is not added a
    // second time and counted twice.
    QList<qint64> reported;
    for (const QVariantMap& r : reports)
        if (r.value(QStringLiteral("type")) == QLatin1String("outbound-rtp") && r.contains(QStringLiteral("ssrc")))
            reported << r.value(QStringLiteral("ssrc")).toLongLong();
    // GValueArray is deprecated in GLib, but "source-stats" is delivered in it, so the warnings
    // are silenced for this block.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    auto* array = static_cast<GValueArray*>(g_value_get_boxed(sources));
    for (guint i = 0; array && i < array->n_values; ++i) {
        const GValue* v = g_value_array_get_nth(array, i);
        if (G_VALUE_TYPE(v) != GST_TYPE_STRUCTURE)
            continue;
        const QVariantMap source = toMap(gst_value_get_structure(v));
        const qint64 ssrc = source.value(QStringLiteral("ssrc")).toLongLong();
        const qint64 packets = source.value(QStringLiteral("packetsSent")).toLongLong();
        // "internal" marks the session's own sources; the others belong to the far end. Those that
        // have sent nothing are skipped too.
        if (!source.value(QStringLiteral("internal")).toBool() || packets <= 0 || reported.contains(ssrc))
            continue;
        reports.append(QVariantMap{{QStringLiteral("type"), QStringLiteral("outbound-rtp")},
                                   {QStringLiteral("id"), QStringLiteral("rtp-outbound-stream-stats_%1").arg(ssrc)},
                                   {QStringLiteral("kind"), QStringLiteral("audio")},
                                   {QStringLiteral("ssrc"), ssrc},
                                   {QStringLiteral("packetsSent"), packets},
                                   {QStringLiteral("bytesSent"), source.value(QStringLiteral("octetsSent")).toLongLong()}});
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
}

namespace {

// A report type and the running counters in it that may be summed across streams. Values such as
// jitter or round-trip time do not belong here, as adding them means nothing.
struct Counted {
    const char* type;
    QStringList keys;
};

const QList<Counted>& countedStreams()
{
    static const QList<Counted> counted{
        {"inbound-rtp", {QStringLiteral("packetsReceived"), QStringLiteral("bytesReceived"), QStringLiteral("packetsLost")}},
        {"outbound-rtp", {QStringLiteral("packetsSent"), QStringLiteral("bytesSent")}},
    };
    return counted;
}

// Gives "outbound-rtp:1234" with an SSRC and "outbound-rtp#some-id" without one. The type is part
// of the key because carry finds a direction's streams by prefix, and the differing separators
// keep an id from matching an SSRC.
QString streamKey(const QVariantMap& r)
{
    const QString type = r.value(QStringLiteral("type")).toString();
    return r.contains(QStringLiteral("ssrc")) ? type + QLatin1Char(':') + r.value(QStringLiteral("ssrc")).toString()
                                              : type + QLatin1Char('#') + r.value(QStringLiteral("id")).toString();
}

} // namespace

// Example: SSRC 1 was last seen with 500 packets sent, and now only SSRC 2 is listed with 20. The
// first outbound report then shows 520, while m_last still holds 20 for SSRC 2. Pass a freshly
// built list each time: running this twice on one list would store 520 as SSRC 2's own count.
void StreamTotals::carry(StatsReports& reports)
{
    for (const Counted& c : countedStreams()) {
        const QString type = QString::fromLatin1(c.type);
        QSet<QString> present;
        for (const QVariantMap& r : reports) {
            if (r.value(QStringLiteral("type")) != type)
                continue;
            const QString key = streamKey(r);
            present.insert(key);
            // Recorded before the ended counts are added below, so m_last holds each stream's own
            // numbers. The maximum keeps a stored count from falling when a report shows a lower
            // one.
            QVariantMap& last = m_last[key];
            for (const QString& k : c.keys)
                if (r.contains(k))
                    last.insert(k, std::max(last.value(k).toLongLong(), r.value(k).toLongLong()));
        }
        // Summed afresh on each call from streams absent now, so one that reappears stops counting
        // as ended. Empty means no stream of this type has ended, because any ended stream inserts
        // all the keys.
        QVariantMap ended;
        for (auto it = m_last.cbegin(); it != m_last.cend(); ++it) {
            const bool ofType = it.key().startsWith(type + QLatin1Char(':')) || it.key().startsWith(type + QLatin1Char('#'));
            if (!ofType || present.contains(it.key()))
                continue;
            for (const QString& k : c.keys)
                ended.insert(k, ended.value(k).toLongLong() + it->value(k).toLongLong());
        }
        if (ended.isEmpty())
            continue;
        auto first = std::find_if(reports.begin(), reports.end(),
                                  [&](const QVariantMap& r) { return r.value(QStringLiteral("type")) == type; });
        if (first == reports.end()) {
            QVariantMap r{{QStringLiteral("type"), type},
                          {QStringLiteral("id"), type + QStringLiteral("-ended")},
                          {QStringLiteral("kind"), QStringLiteral("audio")}};
            for (const QString& k : c.keys)
                r.insert(k, 0);
            reports.append(r);
            // Appending can move the list's storage, so the iterator is taken again.
            first = reports.end() - 1;
        }
        for (const QString& k : c.keys)
            first->insert(k, first->value(k).toLongLong() + ended.value(k).toLongLong());
    }
}

} // namespace kivo::media
