// The receiving side of CallPipeline: a branch for each stream the far end sends (decoder,
// level, output; or the RFC 4733 event reader), and output switching during the call.
#include "call_pipeline.h"

#include "audio_devices.h"
#include "gst_runtime.h"
#include "pipeline_util.h"
#include "test_audio.h"

namespace kivo::media {

using namespace detail;

GstElement* CallPipeline::makeOutput()
{
    if (config_.record)
        return makeRecordSink(48000, config_.record);
    if (!outputMissing_ && config_.devices && config_.devices->isReady()
        && !config_.devices->contains(kAudioOutput, kDefaultDevice)) {
        outputMissing_ = true;
        reportMissing(kAudioOutput);
    }
    if (outputMissing_) {
        // Without a speaker what is heard is dropped, in real time like a device would.
        GstElement* drop = gst::make("fakesink");
        g_object_set(drop, "sync", TRUE, "async", FALSE, nullptr);
        leaveNoProcessingTime(drop);
        return drop;
    }
    GstElement* sink = config_.devices ? config_.devices->createElement(kAudioOutput, config_.outputDevice)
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
    config_.outputDevice = device;
    if (closed_)
        return;
    for (auto& [levelSrc, output] : outputs_) {
        if (swapProbes_.contains(levelSrc))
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
                    if (auto self = weak.lock(); self && !self->closed_)
                        self->swapOutput(pad);
                    gst_object_unref(pad);
                });
                return GST_PAD_PROBE_OK;
            },
            new Weak(weak_from_this()), [](gpointer d) { delete weakOf(d); });
        swapProbes_.insert(levelSrc, id);
    }
}

void CallPipeline::swapOutput(GstPad* levelSrc)
{
    const auto probe = swapProbes_.find(levelSrc);
    if (probe == swapProbes_.end())
        return; // already swapped by an earlier call of the same probe
    const gulong id = probe.value();
    swapProbes_.erase(probe);
    for (auto& [pad, output] : outputs_) {
        if (pad != levelSrc)
            continue;
        GstElement* old = output;
        GstElement* next = makeOutput();
        gst_bin_add(GST_BIN(pipeline_), next);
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

    GstBin* bin = GST_BIN(pipeline_);
    GstElement* valve = gst::make("valve");
    g_object_set(valve, "drop", !receiving_, nullptr);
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
        GstElement* level = gst::make("level", QStringLiteral("recvlevel%1").arg(++branches_).toUtf8().constData());
        g_object_set(level, "interval", guint64(config_.levelIntervalMs) * GST_MSECOND, "post-messages", TRUE, nullptr);
        GstElement* output = makeOutput();
        addAll(bin, {valve, depay, dec, level, output});
        GstPad* levelSrc = gst_element_get_static_pad(level, "src");
        outputs_.append({levelSrc, output});
        gst_object_unref(levelSrc); // the level element keeps it alive as long as we use it
    } else {
        GstElement* sink = gst::make("fakesink");
        g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
        addAll(bin, {valve, sink});
    }
    recvValves_.append(valve);
    GstPad* sinkPad = gst_element_get_static_pad(first, "sink");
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
    receiving_ = on;
    for (GstElement* v : recvValves_)
        g_object_set(v, "drop", !on, nullptr);
}

} // namespace kivo::media
