// The sending side of CallPipeline: the hold valve, encoder, payloader and the RFC 4733 event
// source for the agreed codec, fed by the capture (call_pipeline_capture.cpp) and rebuilt whole
// when the codec changes.
#include "call_pipeline.h"

#include "gst_runtime.h"
#include "pipeline_util.h"

#include <atomic>

namespace kivo::media {

using namespace detail;

namespace {

GstPadProbeReturn dropAll(GstPad*, GstPadProbeInfo*, gpointer)
{
    return GST_PAD_PROBE_DROP;
}

// The resampler's filter holds back its first samples, so the first buffer after a start or a
// gap is short of a whole packet, and every packet after it would wait for the next buffer
// (20 ms more delay for the whole call). That buffer gets silence in front up to 20 ms.
GstPadProbeReturn padShortStart(GstPad* pad, GstPadProbeInfo* info, gpointer)
{
    GstBuffer* buf = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buf || !(GST_BUFFER_IS_DISCONT(buf) || !g_object_get_data(G_OBJECT(pad), "kivo-started")))
        return GST_PAD_PROBE_OK;
    g_object_set_data(G_OBJECT(pad), "kivo-started", GINT_TO_POINTER(1));
    int rate = 0;
    if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
        gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &rate);
        gst_caps_unref(caps);
    }
    const gsize whole = gsize(rate / 50) * sizeof(qint16); // 16-bit mono, as captured
    const gsize size = gst_buffer_get_size(buf);
    if (rate <= 0 || size >= whole)
        return GST_PAD_PROBE_OK;
    const gsize missing = whole - size;
    GstBuffer* padded = gst_buffer_new_allocate(nullptr, whole, nullptr);
    gst_buffer_memset(padded, 0, 0, missing);
    GstMapInfo map;
    if (gst_buffer_map(buf, &map, GST_MAP_READ)) {
        gst_buffer_fill(padded, missing, map.data, map.size);
        gst_buffer_unmap(buf, &map);
    }
    gst_buffer_copy_into(padded, buf, GstBufferCopyFlags(GST_BUFFER_COPY_FLAGS | GST_BUFFER_COPY_TIMESTAMPS), 0, -1);
    const GstClockTime ahead = gst_util_uint64_scale(missing / sizeof(qint16), GST_SECOND, guint64(rate));
    if (GST_BUFFER_PTS_IS_VALID(padded))
        GST_BUFFER_PTS(padded) = GST_BUFFER_PTS(padded) > ahead ? GST_BUFFER_PTS(padded) - ahead : 0;
    GST_BUFFER_DURATION(padded) = 20 * GST_MSECOND;
    gst_buffer_unref(buf);
    GST_PAD_PROBE_INFO_DATA(info) = padded;
    return GST_PAD_PROBE_OK;
}

bool isEventCaps(const GstCaps* caps)
{
    const GstStructure* s = caps && !gst_caps_is_empty(caps) ? gst_caps_get_structure(caps, 0) : nullptr;
    const gchar* name = s ? gst_structure_get_string(s, "encoding-name") : nullptr;
    return name && g_ascii_strcasecmp(name, "TELEPHONE-EVENT") == 0;
}

// What leaves the sender is fixed by its own elements and by what was agreed with the far end,
// not by webrtcbin, so the sender's output stands between them:
// - Caps queries are answered here. webrtcbin would answer from the formats of our offer, and a
//   far end may number its telephone events otherwise (a relay answering G.711 with events on
//   101, the number we gave the 48 kHz ones): the event source could not negotiate, and its
//   error stopped the sending stream.
// - The DTMF mux re-sends the caps of whichever input a packet last came from, so each telephone
//   event told webrtcbin that the stream is now telephone-event, and the stream stayed so after
//   a tone until the next audio packet (never, while we hold). webrtcbin builds its offers and
//   answers from those caps: an offer failed ("Caps negotiation ... failed") and an answer lost
//   the codec. The event's packets need no caps of their own (same session, same clock), so the
//   event's caps stop here, always: the event source announces its caps as it starts, and
//   where no audio had gone out yet (no sound device, its silence not yet started) they were
//   the first webrtcbin saw, and the hold offer made from them named telephone-event alone.
//   An event packet before any audio caps has no stream to go with and is dropped.
GstPadProbeReturn guardSenderOutput(GstPad* pad, GstPadProbeInfo* info, gpointer)
{
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        GstPad* peer = gst_pad_get_peer(pad);
        GstCaps* known = peer ? gst_pad_get_current_caps(peer) : nullptr;
        const bool codecKnown = known && !isEventCaps(known);
        if (known)
            gst_caps_unref(known);
        if (peer)
            gst_object_unref(peer);
        return codecKnown ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
    }
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_QUERY_UPSTREAM) {
        // webrtcbin asking what we send, on its way back: the mux answers with the caps of the
        // input it heard from last, the event source's where no audio went through yet. Not
        // specific, the answer leaves webrtcbin to the agreed formats.
        GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
        if (!(GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_PULL) || GST_QUERY_TYPE(query) != GST_QUERY_CAPS)
            return GST_PAD_PROBE_OK;
        GstCaps* result = nullptr;
        gst_query_parse_caps_result(query, &result);
        if (!result || !isEventCaps(result))
            return GST_PAD_PROBE_OK;
        detail::answerAnyRtp(query);
        return GST_PAD_PROBE_OK;
    }
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM) {
        GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_PULL)
            return GST_PAD_PROBE_OK; // on its way back
        if (GST_QUERY_TYPE(query) == GST_QUERY_CAPS) {
            detail::answerAnyRtp(query);
            return GST_PAD_PROBE_HANDLED;
        }
        if (GST_QUERY_TYPE(query) == GST_QUERY_ACCEPT_CAPS) {
            gst_query_set_accept_caps_result(query, TRUE);
            return GST_PAD_PROBE_HANDLED;
        }
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    return isEventCaps(caps) ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

} // namespace

void CallPipeline::retire(GstElement* element, GstPad* upstreamSrc)
{
    // Data still under way is dropped, not refused: a refusal would stop the stream with an error.
    gst_pad_add_probe(upstreamSrc, GST_PAD_PROBE_TYPE_DATA_DOWNSTREAM, dropAll, nullptr, nullptr);
    GstPad* peer = gst_pad_get_peer(upstreamSrc);
    if (peer) {
        gst_pad_unlink(upstreamSrc, peer);
        gst_object_unref(peer);
    }
    retireLater(element);
}

namespace {

// A sender on its way out and the tee's pad that fed it. The sender may stop only once the tee
// can no longer be inside it: a buffer the tee pushes into a stopping sender comes back as
// "flushing", the tee hands that to the capture, and the capture's source pauses for good.
// "flushing" is no error, so nothing would tell.
struct LeavingSender {
    GstElement* tee;
    GstElement* sender;
    GstPad* feed;
    std::atomic_flag done = ATOMIC_FLAG_INIT;
    ~LeavingSender()
    {
        gst_object_unref(feed);
        gst_object_unref(sender);
        gst_object_unref(tee);
    }
};
using Leaving = std::shared_ptr<LeavingSender>;

// Runs once the feed pad carries nothing (at once when it is idle, else right after the push
// under way, in the tee's streaming thread): the pad is cut off, and the sender is stopped and
// the pad released off that thread.
GstPadProbeReturn leaveWhenIdle(GstPad* feed, GstPadProbeInfo*, gpointer data)
{
    const Leaving& leaving = *static_cast<Leaving*>(data);
    if (leaving->done.test_and_set())
        return GST_PAD_PROBE_REMOVE;
    if (GstPad* peer = gst_pad_get_peer(feed)) {
        gst_pad_unlink(feed, peer);
        gst_object_unref(peer);
    }
    gst_element_call_async(
        leaving->tee,
        [](GstElement* tee, gpointer d) {
            const Leaving& l = *static_cast<Leaving*>(d);
            gst_element_release_request_pad(tee, l->feed);
            gst_element_set_state(l->sender, GST_STATE_NULL);
            if (GstObject* parent = gst_object_get_parent(GST_OBJECT(l->sender))) {
                gst_bin_remove(GST_BIN(parent), l->sender);
                gst_object_unref(parent);
            }
        },
        new Leaving(leaving), [](gpointer d) { delete static_cast<Leaving*>(d); });
    return GST_PAD_PROBE_REMOVE;
}

} // namespace

void CallPipeline::detachSender()
{
    GstElement* sender = std::exchange(m_sender, nullptr);
    GstPad* feed = std::exchange(m_feed, nullptr);
    if (!sender)
        return;
    // Its output goes first: what it still makes is dropped, and webrtcbin's pad is free for
    // the next sender. It keeps running, fed, until the tee has let go of it.
    GstPad* out = gst_element_get_static_pad(sender, "src");
    gst_pad_add_probe(out, GST_PAD_PROBE_TYPE_DATA_DOWNSTREAM, dropAll, nullptr, nullptr);
    if (GstPad* peer = gst_pad_get_peer(out)) {
        gst_pad_unlink(out, peer);
        gst_object_unref(peer);
    }
    gst_object_unref(out);
    if (!feed) { // the tee never reached it
        retireLater(sender);
        return;
    }
    auto* leaving = new Leaving(new LeavingSender{GST_ELEMENT(gst_object_ref(m_tee)),
                                                  GST_ELEMENT(gst_object_ref(sender)), feed});
    gst_pad_add_probe(feed, GST_PAD_PROBE_TYPE_IDLE, leaveWhenIdle, leaving,
                      [](gpointer d) { delete static_cast<Leaving*>(d); });
}

void CallPipeline::attachSender(const sdp::Codec& codec)
{
    if (m_closed || !m_webrtcSink || !m_tee)
        return;
    detachSender();
    m_codec = codec;
    // Unique names: the sender it replaces is still in the pipeline while it stops.
    ++m_senders;
    GstElement* bin = gst_bin_new(QStringLiteral("sender%1").arg(m_senders).toUtf8().constData());
    GstElement* filter = gst::make("capsfilter");
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, codec.clockRate, "channels", G_TYPE_INT, 1,
                                        nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    m_sendValve = gst::make("valve");
    g_object_set(m_sendValve, "drop", !sendsNow(), nullptr);
    GstElement* enc = nullptr;
    GstElement* pay = nullptr;
    if (codec.name == QLatin1String("OPUS")) {
        enc = gst::make("opusenc");
        g_object_set(enc, "frame-size", 20, nullptr);
        pay = gst::make("rtpopuspay");
    } else {
        const bool ulaw = codec.name == QLatin1String("PCMU");
        enc = gst::make(ulaw ? "mulawenc" : "alawenc");
        pay = gst::make(ulaw ? "rtppcmupay" : "rtppcmapay");
        // left alone, the payloader packs about 100 ms per packet
        g_object_set(pay, "min-ptime", gint64(20 * GST_MSECOND), "max-ptime", gint64(20 * GST_MSECOND), nullptr);
    }
    g_object_set(pay, "pt", guint(codec.payloadType), nullptr);
    GstElement* mux = gst::make("rtpdtmfmux");
    GstElement* resample = gst::make("audioresample");
    if (codec.clockRate != kCaptureRate) {
        GstPad* out = gst_element_get_static_pad(resample, "src");
        gst_pad_add_probe(out, GST_PAD_PROBE_TYPE_BUFFER, padShortStart, nullptr, nullptr);
        gst_object_unref(out);
    }
    addAll(GST_BIN(bin), {resample, filter, m_sendValve, gst::make("audioconvert"), enc, pay, mux});
    m_dtmfSrc = nullptr;
    if (codec.eventPayloadType >= 0) {
        m_dtmfSrc = gst::make("rtpdtmfsrc");
        g_object_set(m_dtmfSrc, "pt", guint(codec.eventPayloadType), "clock-rate", guint(codec.clockRate), nullptr);
        // Without a filter it takes the first telephone-event caps webrtcbin accepts, whatever
        // its clock rate.
        GstElement* dtmfFilter = gst::make("capsfilter");
        GstCaps* dtmfCaps = gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "audio", "encoding-name",
                                                G_TYPE_STRING, "TELEPHONE-EVENT", "payload", G_TYPE_INT,
                                                codec.eventPayloadType, "clock-rate", G_TYPE_INT, codec.clockRate,
                                                nullptr);
        g_object_set(dtmfFilter, "caps", dtmfCaps, nullptr);
        gst_caps_unref(dtmfCaps);
        addAll(GST_BIN(bin), {m_dtmfSrc, dtmfFilter});
        gst_element_link(dtmfFilter, mux);
    }
    GstPad* resampleSink = gst_element_get_static_pad(resample, "sink");
    GstPad* sinkGhost = gst_ghost_pad_new("sink", resampleSink);
    gst_object_unref(resampleSink);
    gst_element_add_pad(bin, sinkGhost);
    GstPad* muxSrc = gst_element_get_static_pad(mux, "src");
    GstPad* ghost = gst_ghost_pad_new("src", muxSrc);
    gst_object_unref(muxSrc);
    gst_pad_add_probe(ghost,
                      GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM
                                      | GST_PAD_PROBE_TYPE_QUERY_BOTH),
                      guardSenderOutput, nullptr, nullptr);
    gst_element_add_pad(bin, ghost);
    gst_bin_add(GST_BIN(m_pipeline), bin);
    if (gst_pad_link(ghost, m_webrtcSink) != GST_PAD_LINK_OK && m_hooks.error)
        m_hooks.error(QStringLiteral("the %1 sender could not be linked").arg(codec.name));
    // Playing before the captured audio reaches it: a buffer meeting a sender that is not yet
    // playing would come back as "flushing" and stop the microphone.
    gst_element_sync_state_with_parent(bin);
    m_feed = gst_element_request_pad_simple(m_tee, "src_%u");
    if (!m_feed || gst_pad_link(m_feed, sinkGhost) != GST_PAD_LINK_OK) {
        if (m_hooks.error)
            m_hooks.error(QStringLiteral("the microphone could not reach the %1 sender").arg(codec.name));
    }
    m_sender = bin;
}

void CallPipeline::setInput(InputMode mode, const QString& device)
{
    m_config.input = mode;
    m_config.inputDevice = device;
    m_inputMissing = false; // a device chosen again is tried again
    startCapture();
}

void CallPipeline::setMuted(bool muted)
{
    m_muted = muted;
    if (m_volume)
        g_object_set(m_volume, "mute", muted, nullptr);
}

void CallPipeline::setTransportUp()
{
    m_transportUp = true;
    if (m_sendValve)
        g_object_set(m_sendValve, "drop", !sendsNow(), nullptr);
}

void CallPipeline::setSending(bool on)
{
    m_sending = on;
    if (m_sendValve)
        g_object_set(m_sendValve, "drop", !sendsNow(), nullptr);
}

bool CallPipeline::startEvent(int event)
{
    if (!m_dtmfSrc)
        return false;
    GstPad* src = gst_element_get_static_pad(m_dtmfSrc, "src");
    GstStructure* s = gst_structure_new("dtmf-event", "type", G_TYPE_INT, 1, "number", G_TYPE_INT, event, "volume",
                                        G_TYPE_INT, 10, "start", G_TYPE_BOOLEAN, TRUE, nullptr);
    const bool ok = gst_pad_send_event(src, gst_event_new_custom(GST_EVENT_CUSTOM_UPSTREAM, s));
    gst_object_unref(src);
    m_toneOn = ok;
    return ok;
}

void CallPipeline::stopEvent()
{
    if (!m_dtmfSrc || !m_toneOn)
        return;
    m_toneOn = false;
    GstPad* src = gst_element_get_static_pad(m_dtmfSrc, "src");
    GstStructure* s = gst_structure_new("dtmf-event", "type", G_TYPE_INT, 1, "start", G_TYPE_BOOLEAN, FALSE, nullptr);
    gst_pad_send_event(src, gst_event_new_custom(GST_EVENT_CUSTOM_UPSTREAM, s));
    gst_object_unref(src);
}

} // namespace kivo::media
