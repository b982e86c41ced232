#include "test_audio.h"

#include "gst_runtime.h"
#include "pipeline_util.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

#include <cstring>

namespace kivo::media {
namespace {

using detail::binOf;

constexpr int kChunkMs = 20;

// Touched only by the appsrc streaming thread.
struct WavFeed {
    std::shared_ptr<const PcmAudio> audio;
    qsizetype position = 0;
    GstClockTime start = GST_CLOCK_TIME_NONE;
    guint64 framesPushed = 0;
};

void feed(GstAppSrc* src, guint, gpointer data)
{
    auto* f = static_cast<WavFeed*>(data);
    const PcmAudio& a = *f->audio;
    const qsizetype frames = qsizetype(a.rate) * kChunkMs / 1000;
    const qsizetype count = frames * a.channels;
    GstBuffer* buf = gst_buffer_new_allocate(nullptr, gsize(count * 2), nullptr);
    GstMapInfo map;
    gst_buffer_map(buf, &map, GST_MAP_WRITE);
    auto* out = reinterpret_cast<qint16*>(map.data);
    for (qsizetype i = 0; i < count; ++i) {
        out[i] = a.samples.isEmpty() ? 0 : a.samples[f->position];
        if (!a.samples.isEmpty())
            f->position = (f->position + 1) % a.samples.size();
    }
    gst_buffer_unmap(buf, &map);
    if (f->start == GST_CLOCK_TIME_NONE) {
        const GstClockTime now = gst_element_get_current_running_time(GST_ELEMENT(src));
        f->start = now == GST_CLOCK_TIME_NONE ? 0 : now;
    }
    GST_BUFFER_PTS(buf) = f->start + gst_util_uint64_scale(f->framesPushed, GST_SECOND, guint64(a.rate));
    GST_BUFFER_DURATION(buf) = gst_util_uint64_scale(guint64(frames), GST_SECOND, guint64(a.rate));
    f->framesPushed += guint64(frames);
    gst_app_src_push_buffer(src, buf);
}

} // namespace

GstElement* makeToneSource(double hz, double volume, int rate)
{
    GstElement* src = gst::make("audiotestsrc");
    g_object_set(src, "is-live", TRUE, "freq", hz, "volume", volume, "samplesperbuffer", rate * kChunkMs / 1000, nullptr);
    // The buffer's length in samples holds for this rate only: left to follow the sender's
    // format, the rate could change under it (960 samples at 8 kHz would be 120 ms bursts).
    GstElement* filter = gst::make("capsfilter");
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, rate, nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    return binOf({src, filter}, true);
}

GstElement* makeWavSource(std::shared_ptr<const PcmAudio> audio, int rate)
{
    const int fileRate = std::max(audio->rate, 8000);
    GstElement* src = gst::make("appsrc");
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                        "interleaved", "rate", G_TYPE_INT, fileRate,
                                        "channels", G_TYPE_INT, std::max(audio->channels, 1), nullptr);
    g_object_set(src, "caps", caps, "format", GST_FORMAT_TIME, "is-live", TRUE, "max-bytes", guint64(0), nullptr);
    gst_caps_unref(caps);
    auto* state = new WavFeed{std::move(audio)};
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = &feed;
    gst_app_src_set_callbacks(GST_APP_SRC(src), &callbacks, state, [](gpointer p) { delete static_cast<WavFeed*>(p); });
    GstElement* sync = gst::make("clocksync");
    if (fileRate == rate || rate <= 0)
        return binOf({src, sync}, true);
    // Converted here, and cut again into whole 20 ms buffers from the first sample on.
    GstElement* filter = gst::make("capsfilter");
    GstCaps* at = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, rate, nullptr);
    g_object_set(filter, "caps", at, nullptr);
    gst_caps_unref(at);
    GstElement* split = gst::make("audiobuffersplit");
    gst_util_set_object_arg(G_OBJECT(split), "output-buffer-duration", "1/50");
    return binOf({src, gst::make("audioresample"), filter, split, sync}, true);
}

GstElement* makeRecordSink(int rate, std::function<void(const QByteArray&)> onPcm)
{
    GstElement* convert = gst::make("audioconvert");
    GstElement* filter = gst::make("capsfilter");
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                        "interleaved", "channels", G_TYPE_INT, 1, nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstElement* sink = gst::make("appsink");
    // Rendered on time like a sound card would, so the recording and its timing match what a
    // listener hears (the jitter buffer delay included). The decoder's own rate reaches the
    // sink: a resampler in front would time the stream by its own sample count from the first
    // buffer on, keeping whatever offset the jitter buffer had then for the whole call; the
    // recording is brought to `rate` after the sink instead.
    g_object_set(sink, "sync", TRUE, "async", FALSE, "emit-signals", FALSE, nullptr);
    detail::leaveNoProcessingTime(sink);
    struct Recorder {
        std::function<void(const QByteArray&)> onPcm;
        PcmUpsampler upsampler;
    };
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* s, gpointer data) -> GstFlowReturn {
        GstSample* sample = gst_app_sink_pull_sample(s);
        if (!sample)
            return GST_FLOW_OK;
        auto* recorder = static_cast<Recorder*>(data);
        int from = 0;
        if (const GstCaps* c = gst_sample_get_caps(sample))
            gst_structure_get_int(gst_caps_get_structure(c, 0), "rate", &from);
        GstBuffer* buf = gst_sample_get_buffer(sample);
        GstMapInfo map;
        QByteArray pcm;
        if (buf && from > 0 && gst_buffer_map(buf, &map, GST_MAP_READ)) {
            pcm = recorder->upsampler.push(QByteArrayView(map.data, qsizetype(map.size)), from);
            gst_buffer_unmap(buf, &map);
        }
        gst_sample_unref(sample);
        gst::post([fn = recorder->onPcm, pcm] { fn(pcm); });
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new Recorder{std::move(onPcm), PcmUpsampler(rate)},
                               [](gpointer p) { delete static_cast<Recorder*>(p); });
    return binOf({convert, filter, sink}, false);
}

} // namespace kivo::media
