#pragma once
// SDP text read into GStreamer's SDP structure and printed back, owned the C++ way.
#include <gst/sdp/sdp.h>

#include <QString>
#include <memory>

namespace kivo::media {

struct SdpMessageFree {
    void operator()(GstSDPMessage* m) const { gst_sdp_message_free(m); }
};
using SdpMessage = std::unique_ptr<GstSDPMessage, SdpMessageFree>;

// GStreamer's reader is lenient: lines it does not know are skipped, so only a failure to
// allocate gives nothing.
SdpMessage parseSdp(const QString& text);
QString sdpText(const GstSDPMessage* message);

} // namespace kivo::media
