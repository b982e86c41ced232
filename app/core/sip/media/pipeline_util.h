#pragma once
// Helpers shared by the parts of CallPipeline (call_pipeline*.cpp); not for other users.
#include "call_pipeline.h"

#include <gst/gst.h>

#include <QList>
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
