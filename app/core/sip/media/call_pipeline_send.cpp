// The sending side of CallPipeline: microphone, level, mute, hold valve, encoder, payloader
// and the RFC 4733 event source, rebuilt whole when the codec or the input changes.
#include "call_pipeline.h"

#include "audio_devices.h"
#include "gst_runtime.h"
#include "pipeline_util.h"
#include "test_audio.h"

namespace kivo::media {

using namespace detail;

namespace {

GstPadProbeReturn dropAll(GstPad*, GstPadProbeInfo*, gpointer)
{
    return GST_PAD_PROBE_DROP;
}

GstPadProbeReturn dropReconfigure(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    return event && GST_EVENT_TYPE(event) == GST_EVENT_RECONFIGURE ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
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
//   the codec. The event's packets need no caps of their own (same session, same clock), so once
//   webrtcbin knows the codec, the event's caps stop here.
GstPadProbeReturn guardSenderOutput(GstPad* pad, GstPadProbeInfo* info, gpointer)
{
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM) {
        GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_PULL)
            return GST_PAD_PROBE_OK; // on its way back
        if (GST_QUERY_TYPE(query) == GST_QUERY_CAPS) {
            GstCaps* filter = nullptr;
            gst_query_parse_caps(query, &filter);
            GstCaps* rtp = gst_caps_new_empty_simple("application/x-rtp");
            GstCaps* result = filter ? gst_caps_intersect_full(filter, rtp, GST_CAPS_INTERSECT_FIRST) : gst_caps_ref(rtp);
            gst_query_set_caps_result(query, result);
            gst_caps_unref(result);
            gst_caps_unref(rtp);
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
    if (!isEventCaps(caps))
        return GST_PAD_PROBE_OK;
    GstPad* peer = gst_pad_get_peer(pad);
    GstCaps* known = peer ? gst_pad_get_current_caps(peer) : nullptr;
    const bool codecKnown = known && !isEventCaps(known);
    if (known)
        gst_caps_unref(known);
    if (peer)
        gst_object_unref(peer);
    return codecKnown ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

} // namespace

GstElement* CallPipeline::makeInput()
{
    const int rate = m_codec ? m_codec->clockRate : 48000;
    switch (m_config.input) {
    case InputMode::Tone:
        return makeToneSource(m_config.toneHz, m_config.toneVolume, rate);
    case InputMode::WavFile:
        if (m_config.wav)
            return makeWavSource(m_config.wav, rate);
        return makeToneSource(m_config.toneHz, 0.0, rate);
    case InputMode::Device:
        break;
    }
    // Without a microphone the far end hears silence, and everything else about the call
    // (hold, transfer, keys) works as usual.
    if (!m_inputMissing && m_config.devices && m_config.devices->isReady()
        && !m_config.devices->contains(kAudioInput, kDefaultDevice)) {
        m_inputMissing = true;
        reportMissing(kAudioInput);
    }
    if (m_inputMissing)
        return makeToneSource(m_config.toneHz, 0.0, rate);
    GstElement* device =
        m_config.devices ? m_config.devices->createElement(kAudioInput, m_config.inputDevice) : gst::make("autoaudiosrc");
    if (device && m_longInputBlocks)
        g_object_set_data(G_OBJECT(device), kLongBlocksMark, GINT_TO_POINTER(1));
    return device;
}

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

void CallPipeline::attachSender(const sdp::Codec& codec)
{
    if (m_closed || !m_webrtcSink)
        return;
    if (m_sender) {
        GstPad* ghost = gst_element_get_static_pad(m_sender, "src");
        retire(m_sender, ghost);
        gst_object_unref(ghost);
        m_sender = nullptr;
    }
    m_codec = codec;
    // Unique names: the sender it replaces is still in the pipeline while it stops.
    ++m_senders;
    GstElement* bin = gst_bin_new(QStringLiteral("sender%1").arg(m_senders).toUtf8().constData());
    GstElement* filter = gst::make("capsfilter");
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, codec.clockRate, "channels", G_TYPE_INT, 1,
                                        nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstElement* level = gst::make("level", QStringLiteral("sendlevel%1").arg(m_senders).toUtf8().constData());
    g_object_set(level, "interval", guint64(m_config.levelIntervalMs) * GST_MSECOND, "post-messages", TRUE, nullptr);
    m_volume = gst::make("volume");
    g_object_set(m_volume, "mute", m_muted, nullptr);
    m_sendValve = gst::make("valve");
    g_object_set(m_sendValve, "drop", !m_sending, nullptr);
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
    m_input = makeInput();
    QList<GstElement*> chain{m_input};
    if (m_config.input == InputMode::Device && !m_inputMissing) {
        // A device source negotiates once, in the format we send (the sound server converts).
        // A reconfiguration reaching a running pulsesrc races with its ring buffer and can stop
        // it for good, and with the format fixed here it has nothing to renegotiate: those
        // events stop at this filter.
        GstElement* deviceFormat = gst::make("capsfilter");
        GstCaps* fixed = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                             "interleaved", "rate", G_TYPE_INT, codec.clockRate, "channels", G_TYPE_INT,
                                             1, nullptr);
        g_object_set(deviceFormat, "caps", fixed, nullptr);
        gst_caps_unref(fixed);
        GstPad* filterSink = gst_element_get_static_pad(deviceFormat, "sink");
        gst_pad_add_probe(filterSink, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, dropReconfigure, nullptr, nullptr);
        gst_object_unref(filterSink);
        chain.append(deviceFormat);
    }
    chain << gst::make("audioconvert") << gst::make("audioresample") << filter << level << m_volume << m_sendValve
          << gst::make("audioconvert") << enc << pay << mux;
    addAll(GST_BIN(bin), chain);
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
    GstPad* muxSrc = gst_element_get_static_pad(mux, "src");
    GstPad* ghost = gst_ghost_pad_new("src", muxSrc);
    gst_object_unref(muxSrc);
    gst_pad_add_probe(ghost, GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM),
                      guardSenderOutput, nullptr, nullptr);
    gst_element_add_pad(bin, ghost);
    gst_bin_add(GST_BIN(m_pipeline), bin);
    if (gst_pad_link(ghost, m_webrtcSink) != GST_PAD_LINK_OK && m_hooks.error)
        m_hooks.error(QStringLiteral("the %1 sender could not be linked").arg(codec.name));
    gst_element_sync_state_with_parent(bin);
    m_sender = bin;
}

void CallPipeline::setInput(InputMode mode, const QString& device)
{
    m_config.input = mode;
    m_config.inputDevice = device;
    m_inputMissing = false; // a device chosen again is tried again
    if (m_codec)
        attachSender(*m_codec);
}

void CallPipeline::setMuted(bool muted)
{
    m_muted = muted;
    if (m_volume)
        g_object_set(m_volume, "mute", muted, nullptr);
}

void CallPipeline::setSending(bool on)
{
    m_sending = on;
    if (m_sendValve)
        g_object_set(m_sendValve, "drop", !on, nullptr);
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
