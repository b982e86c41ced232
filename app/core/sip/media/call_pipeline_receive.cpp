// The receiving side of CallPipeline: a branch for each stream the far end sends (decoder,
// level, output; or the RFC 4733 event reader), and output switching during the call.
#include "call_pipeline.h"

#include "audio_devices.h"
#include "gst_runtime.h"
#include "pipeline_util.h"
#include "test_audio.h"

namespace kivo::media {

using namespace detail;

namespace {

// webrtcbin builds each offer from what its pads take: the codec we send, narrowed by what the
// first stream's branch takes. That branch decodes the codec the far end sent first; after a
// codec change it takes none of the codecs now agreed, and every offer of ours failed ("Caps
// negotiation on pad src_0 failed"): no hold, no resume after the far end changed codec. What a
// branch decodes is settled when its stream begins (another codec comes as another stream), so
// for offers it takes any RTP.
GstPadProbeReturn takeAnyRtp(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (!query || GST_QUERY_TYPE(query) != GST_QUERY_CAPS || (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_PULL))
        return GST_PAD_PROBE_OK;
    detail::answerAnyRtp(query);
    return GST_PAD_PROBE_HANDLED;
}

} // namespace

GstElement* CallPipeline::makeOutput()
{
    if (m_config.record)
        return makeRecordSink(48000, m_config.record);
    if (!m_outputMissing && m_config.devices && m_config.devices->isReady()
        && !m_config.devices->contains(kAudioOutput, kDefaultDevice)) {
        m_outputMissing = true;
        reportMissing(kAudioOutput);
    }
    if (m_outputMissing) {
        // Without a speaker what is heard is dropped, in real time like a device would.
        GstElement* drop = gst::make("fakesink");
        g_object_set(drop, "sync", TRUE, "async", FALSE, nullptr);
        leaveNoProcessingTime(drop);
        return drop;
    }
    GstElement* sink = m_config.devices ? m_config.devices->createElement(kAudioOutput, m_config.outputDevice)
                                       : gst::make("autoaudiosink");
    if (!sink)
        return nullptr;
    // A sink joining a playing call must not wait for a preroll that a live stream never gives.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "async"))
        g_object_set(sink, "async", FALSE, nullptr);
    // Converted only for a device that cannot take the decoder's format (the sound server
    // takes any): a resampler times the stream by its own sample count from the first buffer.
    return binOf({gst::make("audioconvert"), gst::make("audioresample"), sink}, false);
}

void CallPipeline::setOutputDevice(const QString& device)
{
    m_config.outputDevice = device;
    if (m_closed)
        return;
    for (auto& [levelSrc, output] : m_outputs) {
        if (m_swapProbes.contains(levelSrc))
            continue; // a swap is on its way and will make the newest output
        // Swap while the stream is held before the old sink: a buffer inside the old sink
        // when it stops would come back as "flushing" and end the receiving stream for good.
        // The probe fires at once when the pad is idle, else when the next buffer arrives, and
        // holds the stream either way until the event loop has swapped.
        const gulong id = gst_pad_add_probe(
            levelSrc, GstPadProbeType(GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM | GST_PAD_PROBE_TYPE_IDLE),
            [](GstPad* pad, GstPadProbeInfo*, gpointer data) {
                Weak weak = *weakOf(data);
                gst_object_ref(pad);
                gst::post([weak, pad] {
                    if (auto self = weak.lock(); self && !self->m_closed)
                        self->swapOutput(pad);
                    gst_object_unref(pad);
                });
                return GST_PAD_PROBE_OK;
            },
            new Weak(weak_from_this()), [](gpointer d) { delete weakOf(d); });
        m_swapProbes.insert(levelSrc, id);
    }
}

void CallPipeline::swapOutput(GstPad* levelSrc)
{
    const auto probe = m_swapProbes.find(levelSrc);
    if (probe == m_swapProbes.end())
        return; // already swapped by an earlier call of the same probe
    const gulong id = probe.value();
    m_swapProbes.erase(probe);
    for (auto& [pad, output] : m_outputs) {
        if (pad != levelSrc)
            continue;
        GstElement* old = output;
        GstElement* next = makeOutput();
        gst_bin_add(GST_BIN(m_pipeline), next);
        GstPad* oldSink = gst_element_get_static_pad(old, "sink");
        gst_pad_unlink(levelSrc, oldSink);
        gst_object_unref(oldSink);
        GstPad* sink = gst_element_get_static_pad(next, "sink");
        gst_pad_link(levelSrc, sink);
        gst_object_unref(sink);
        gst_element_sync_state_with_parent(next);
        gst_pad_remove_probe(levelSrc, id);
        output = next;
        retireLater(old);
    }
}

void CallPipeline::onPadAdded(GstPad* pad)
{
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* s = caps && !gst_caps_is_empty(caps) ? gst_caps_get_structure(caps, 0) : nullptr;
    QString encoding = s ? QString::fromUtf8(gst_structure_get_string(s, "encoding-name")).toUpper() : QString();
    // A static type can come without its name: webrtcbin leaves it out of a G.711 stream that
    // starts in a running call.
    if (int pt = -1; encoding.isEmpty() && s && gst_structure_get_int(s, "payload", &pt))
        encoding = sdp::staticPayloadCodec(pt);
    if (caps)
        gst_caps_unref(caps);

    GstBin* bin = GST_BIN(m_pipeline);
    GstElement* valve = gst::make("valve");
    g_object_set(valve, "drop", !m_receiving, nullptr);
    GstElement* depay = nullptr;
    GstElement* dec = nullptr;
    if (encoding == QLatin1String("OPUS")) {
        depay = gst::make("rtpopusdepay");
        dec = gst::make("opusdec");
        g_object_set(dec, "plc", TRUE, nullptr);
    } else if (encoding == QLatin1String("PCMU")) {
        depay = gst::make("rtppcmudepay");
        dec = gst::make("mulawdec");
    } else if (encoding == QLatin1String("PCMA")) {
        depay = gst::make("rtppcmadepay");
        dec = gst::make("alawdec");
    }
    GstElement* first = valve;
    if (encoding == QLatin1String("TELEPHONE-EVENT")) {
        GstElement* sink = gst::make("fakesink");
        g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
        addAll(bin, {valve, gst::make("rtpdtmfdepay"), sink});
    } else if (depay && dec) {
        // Unique names: a bin refuses a second child of the same name, and a new stream (another
        // codec after a re-INVITE) brings another branch.
        GstElement* level = gst::make("level", QStringLiteral("recvlevel%1").arg(++m_branches).toUtf8().constData());
        g_object_set(level, "interval", guint64(m_config.levelIntervalMs) * GST_MSECOND, "post-messages", TRUE, nullptr);
        GstElement* output = makeOutput();
        addAll(bin, {valve, depay, dec, level, output});
        GstPad* levelSrc = gst_element_get_static_pad(level, "src");
        m_outputs.append({levelSrc, output});
        gst_object_unref(levelSrc); // the level element keeps it alive as long as we use it
    } else {
        GstElement* sink = gst::make("fakesink");
        g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
        addAll(bin, {valve, sink});
    }
    m_recvValves.append(valve);
    GstPad* sinkPad = gst_element_get_static_pad(first, "sink");
    gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, takeAnyRtp, nullptr, nullptr);
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    // Downstream first, so nothing meets an element that is not yet playing.
    GstElement* e = first;
    QList<GstElement*> chain;
    while (e) {
        chain.prepend(e);
        GstPad* src = gst_element_get_static_pad(e, "src");
        GstPad* peer = src ? gst_pad_get_peer(src) : nullptr;
        GstElement* next = peer ? gst_pad_get_parent_element(peer) : nullptr;
        if (peer)
            gst_object_unref(peer);
        if (src)
            gst_object_unref(src);
        if (next)
            gst_object_unref(next); // the bin holds it
        e = next;
    }
    for (GstElement* el : chain)
        gst_element_sync_state_with_parent(el);
}

void CallPipeline::setReceiving(bool on)
{
    m_receiving = on;
    for (GstElement* v : m_recvValves)
        g_object_set(v, "drop", !on, nullptr);
}

} // namespace kivo::media
