/*
 * Converts between SDP text and GStreamer's message structure; callers get an owning pointer or a
 * QString copy.
 */
#include "sdp_message.h"

namespace kivo::media {

SdpMessage parseSdp(const QString& text)
{
    GstSDPMessage* message = nullptr;
    if (gst_sdp_message_new(&message) != GST_SDP_OK)
        return {};
    // Ownership is taken before parsing, so the failure return below frees the message too.
    SdpMessage owned(message);
    const QByteArray bytes = text.toUtf8();
    if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(bytes.constData()), guint(bytes.size()), message)
        != GST_SDP_OK)
        return {};
    return owned;
}

QString sdpText(const GstSDPMessage* message)
{
    gchar* text = gst_sdp_message_as_text(message);
    QString out = QString::fromUtf8(text);
    g_free(text);
    return out;
}

} // namespace kivo::media
