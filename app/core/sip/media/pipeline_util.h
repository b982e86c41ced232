#pragma once
// Helpers shared by the parts of CallPipeline (call_pipeline*.cpp, test_audio.cpp); not for
// other users.
#include "call_pipeline.h"

#include <gst/gst.h>

#include <QList>
#include <initializer_list>
#include <memory>

namespace kivo::media::detail {

using Weak = std::weak_ptr<CallPipeline>;

inline Weak* weakOf(gpointer data) { return static_cast<Weak*>(data); }

// Adds the elements to the bin and links them in order; returns the last one.
inline GstElement* addAll(GstBin* bin, const QList<GstElement*>& chain)
{
    GstElement* prev = nullptr;
    for (GstElement* e : chain) {
        gst_bin_add(bin, e);
        if (prev)
            gst_element_link(prev, e);
        prev = e;
    }
    return prev;
}

// The elements linked in order inside a new bin, with the last one's src (ghostSrc) or the
// first one's sink as the bin's own pad.
inline GstElement* binOf(std::initializer_list<GstElement*> chain, bool ghostSrc)
{
    GstElement* bin = gst_bin_new(nullptr);
    GstElement* prev = nullptr;
    for (GstElement* e : chain) {
        gst_bin_add(GST_BIN(bin), e);
        if (prev)
            gst_element_link(prev, e);
        prev = e;
    }
    GstElement* edge = ghostSrc ? prev : *chain.begin();
    GstPad* pad = gst_element_get_static_pad(edge, ghostSrc ? "src" : "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new(ghostSrc ? "src" : "sink", pad));
    gst_object_unref(pad);
    return bin;
}

// Answers a caps query with any RTP (within the query's filter): the caller's element takes
// whatever format the stream settles on.
inline void answerAnyRtp(GstQuery* query)
{
    GstCaps* filter = nullptr;
    gst_query_parse_caps(query, &filter);
    GstCaps* rtp = gst_caps_new_empty_simple("application/x-rtp");
    GstCaps* result = filter ? gst_caps_intersect_full(filter, rtp, GST_CAPS_INTERSECT_FIRST) : gst_caps_ref(rtp);
    gst_query_set_caps_result(query, result);
    gst_caps_unref(result);
    gst_caps_unref(rtp);
}

// What is heard waits for the jitter buffer, whose latency already gives the depayloader and
// decoder their time; a sink's own allowance for processing (20 ms by default) would only
// delay it further, and the pipeline applies the largest sink's latency to every sink.
inline void leaveNoProcessingTime(GstElement* sink)
{
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "processing-deadline"))
        g_object_set(sink, "processing-deadline", guint64(0), nullptr);
}

// Stops an element that left the stream and takes it out of its bin, off the event loop
// (stopping a device can take a while).
inline void retireLater(GstElement* element)
{
    gst_element_call_async(
        element,
        [](GstElement* e, gpointer) {
            gst_element_set_state(e, GST_STATE_NULL);
            if (GstObject* parent = gst_object_get_parent(GST_OBJECT(e))) {
                gst_bin_remove(GST_BIN(parent), e);
                gst_object_unref(parent);
            }
        },
        nullptr, nullptr);
}

} // namespace kivo::media::detail
