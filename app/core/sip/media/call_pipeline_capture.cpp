// The capturing side of CallPipeline: the microphone (or the test mode's tone or file) runs
// from the start of the session, in the one format every sender takes, metered and muted, and
// reaches the current sender through a tee that drops it while there is none.
//
// The microphone opens with the session, not with the agreed codec: a sound server's source
// can take seconds to hand over its first audio (a virtual source with a fixed latency gives
// its first block 2 s after it was opened), and that wait now overlaps the ringing and the
// connection instead of following them. A device's audio is cut into 20 ms pieces, timed by
// their sample count (CapturePacer) and released at that pace, however the server hands it over.
#include "call_pipeline.h"

#include "audio_devices.h"
#include "capture_pacer.h"
#include "gst_runtime.h"
#include "pipeline_util.h"
#include "test_audio.h"

namespace kivo::media {

using namespace detail;

namespace {

GstPadProbeReturn dropReconfigure(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    return event && GST_EVENT_TYPE(event) == GST_EVENT_RECONFIGURE ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

// Each piece is stamped with when it is due to go out (see CapturePacer), and the pacer behind
// releases it then.
GstPadProbeReturn stampDue(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    GstBuffer* buf = GST_PAD_PROBE_INFO_BUFFER(info);
    GstElement* element = gst_pad_get_parent_element(pad);
    const GstClockTime now = element ? gst_element_get_current_running_time(element) : GST_CLOCK_TIME_NONE;
    if (element)
        gst_object_unref(element);
    if (!buf || !GST_CLOCK_TIME_IS_VALID(now))
        return GST_PAD_PROBE_OK;
    int rate = 0;
    if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
        gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &rate);
        gst_caps_unref(caps);
    }
    const int frames = int(gst_buffer_get_size(buf) / sizeof(qint16)); // 16-bit mono, as captured
    const std::optional<qint64> due = static_cast<CapturePacer*>(data)->due(qint64(now), frames, rate);
    if (!due)
        return GST_PAD_PROBE_DROP;
    buf = gst_buffer_make_writable(buf);
    GST_BUFFER_PTS(buf) = GstClockTime(std::max<qint64>(*due, 0));
    GST_BUFFER_DTS(buf) = GST_CLOCK_TIME_NONE;
    if (rate > 0)
        GST_BUFFER_DURATION(buf) = gst_util_uint64_scale(guint64(frames), GST_SECOND, guint64(rate));
    GST_PAD_PROBE_INFO_DATA(info) = buf;
    return GST_PAD_PROBE_OK;
}

// The pacer waits for each piece's own time only: the source's latency (up to a whole block) is
// already behind every piece when it arrives, and waiting it out again would delay the call's
// audio by as much.
GstPadProbeReturn withoutSourceLatency(GstPad*, GstPadProbeInfo* info, gpointer)
{
    if (!(GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_PULL))
        return GST_PAD_PROBE_OK;
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (!query || GST_QUERY_TYPE(query) != GST_QUERY_LATENCY)
        return GST_PAD_PROBE_OK;
    gboolean live = FALSE;
    GstClockTime min = 0;
    GstClockTime max = GST_CLOCK_TIME_NONE;
    gst_query_parse_latency(query, &live, &min, &max);
    gst_query_set_latency(query, live, 0, max);
    return GST_PAD_PROBE_OK;
}

// More than a sound server's first delivery (two blocks of 2 s); beyond it the oldest audio
// goes.
constexpr GstClockTime kHeldCapture = 5 * GST_SECOND;

GstElement* rawFormat(int rate)
{
    GstElement* filter = gst::make("capsfilter");
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                        "interleaved", "rate", G_TYPE_INT, rate, "channels", G_TYPE_INT, 1, nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    return filter;
}

} // namespace

GstElement* CallPipeline::makeInput()
{
    switch (m_config.input) {
    case InputMode::Tone:
        return makeToneSource(m_config.toneHz, m_config.toneVolume, kCaptureRate);
    case InputMode::WavFile:
        if (m_config.wav)
            return makeWavSource(m_config.wav, kCaptureRate);
        return makeToneSource(m_config.toneHz, 0.0, kCaptureRate);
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
        return makeToneSource(m_config.toneHz, 0.0, kCaptureRate);
    return m_config.devices ? m_config.devices->createElement(kAudioInput, m_config.inputDevice)
                            : gst::make("autoaudiosrc");
}

void CallPipeline::startCapture()
{
    if (m_closed || !m_tee)
        return;
    GstPad* teeSink = gst_element_get_static_pad(m_tee, "sink");
    if (m_capture) {
        GstPad* old = gst_element_get_static_pad(m_capture, "src");
        retire(m_capture, old);
        gst_object_unref(old);
        m_capture = nullptr;
    }
    // Unique names: the capture it replaces is still in the pipeline while it stops.
    ++m_captures;
    GstElement* bin = gst_bin_new(QStringLiteral("capture%1").arg(m_captures).toUtf8().constData());
    m_input = makeInput();
    QList<GstElement*> chain{m_input};
    if (m_config.input == InputMode::Device && !m_inputMissing) {
        // A device source negotiates once, in the format we capture in (the sound server
        // converts). A reconfiguration reaching a running pulsesrc races with its ring buffer
        // and can stop it for good, and with the format fixed here it has nothing to
        // renegotiate: those events stop at this filter.
        GstElement* deviceFormat = rawFormat(kCaptureRate);
        GstPad* filterSink = gst_element_get_static_pad(deviceFormat, "sink");
        gst_pad_add_probe(filterSink, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, dropReconfigure, nullptr, nullptr);
        gst_object_unref(filterSink);
        GstElement* split = gst::make("audiobuffersplit");
        gst_util_set_object_arg(G_OBJECT(split), "output-buffer-duration", "1/50");
        // The pacer waits in a thread of its own: waiting in the source's thread, it kept the
        // source from reading its ring buffer while a block was being paced out.
        GstElement* hold = gst::make("queue");
        g_object_set(hold, "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time", guint64(kHeldCapture),
                     "leaky", 2 /* the oldest */, nullptr);
        GstElement* pace = gst::make("clocksync");
        GstPad* paceSink = gst_element_get_static_pad(pace, "sink");
        gst_pad_add_probe(paceSink, GST_PAD_PROBE_TYPE_BUFFER, stampDue, new CapturePacer,
                          [](gpointer p) { delete static_cast<CapturePacer*>(p); });
        gst_pad_add_probe(paceSink, GstPadProbeType(GST_PAD_PROBE_TYPE_QUERY_UPSTREAM | GST_PAD_PROBE_TYPE_PULL),
                          withoutSourceLatency, nullptr, nullptr);
        gst_object_unref(paceSink);
        chain << deviceFormat << split << hold << pace;
    }
    GstElement* level = gst::make("level", QStringLiteral("sendlevel%1").arg(m_captures).toUtf8().constData());
    g_object_set(level, "interval", guint64(m_config.levelIntervalMs) * GST_MSECOND, "post-messages", TRUE, nullptr);
    m_volume = gst::make("volume");
    g_object_set(m_volume, "mute", m_muted, nullptr);
    chain << gst::make("audioconvert") << gst::make("audioresample") << rawFormat(kCaptureRate) << level << m_volume;
    GstElement* last = addAll(GST_BIN(bin), chain);
    GstPad* lastSrc = gst_element_get_static_pad(last, "src");
    GstPad* ghost = gst_ghost_pad_new("src", lastSrc);
    gst_object_unref(lastSrc);
    gst_element_add_pad(bin, ghost);
    gst_bin_add(GST_BIN(m_pipeline), bin);
    if (gst_pad_link(ghost, teeSink) != GST_PAD_LINK_OK && m_hooks.error)
        m_hooks.error(QStringLiteral("the microphone could not be linked"));
    gst_object_unref(teeSink);
    gst_element_sync_state_with_parent(bin);
    m_capture = bin;
}

} // namespace kivo::media
