// GLib's GIO headers use "signals" as an identifier: they come before any Qt header.
#include <gio/gio.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "desk_phone_media.h"

#include "core/sip/media/gst_runtime.h"

#include <QMutexLocker>
#include <QTimer>
#include <cstring>

namespace kivo::sip::test {

namespace {

// The position of a key is its RFC 4733 event code: '0' to '9' are 0 to 9, '*' is 10, '#' is 11,
// 'A' to 'D' are 12 to 15. sendDigit() searches it and received() indexes it, so the order must
// not change.
const char* const kKeys = "0123456789*#ABCD";

// Hands take() the bytes while the buffer is mapped. The pointer dies at the unmap, so take() must
// copy what it wants to keep.
GstFlowReturn pullSample(GstAppSink* sink, const std::function<void(const guint8*, gsize)>& take)
{
    GstSample* sample = gst_app_sink_pull_sample(sink);
    // No sample means the stream has ended or the sink is stopping.
    if (!sample)
        return GST_FLOW_EOS;
    GstMapInfo map;
    // The buffer is borrowed from the sample, which must therefore outlive the mapping.
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        take(map.data, map.size);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

} // namespace

// The GStreamer callbacks, which run on its streaming threads.
struct DeskPhoneMediaAccess {
    // Tells the demuxer how to label a payload type it meets for the first time. padAdded() later
    // reads the "encoding-name" set here to choose a decoder. The returned caps belong to the
    // caller.
    static GstCaps* ptMap(GstElement*, guint pt, gpointer)
    {
        // Only G.711 and telephone events are ever negotiated, so any dynamic type is the latter.
        if (pt == 0 || pt == 8)
            return gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "audio", "clock-rate", G_TYPE_INT, 8000,
                "encoding-name", G_TYPE_STRING, pt == 0 ? "PCMU" : "PCMA", "payload", G_TYPE_INT, int(pt), nullptr);
        if (pt >= 96 && pt <= 127)
            return gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "audio", "clock-rate", G_TYPE_INT, 8000,
                "encoding-name", G_TYPE_STRING, "TELEPHONE-EVENT", "payload", G_TYPE_INT, int(pt), nullptr);
        return nullptr;
    }

    static GstFlowReturn audio(GstAppSink* sink, gpointer self)
    {
        auto* m = static_cast<DeskPhoneMedia*>(self);
        return pullSample(sink, [m](const guint8* data, gsize size) {
            // heard() may copy the samples from another thread at the same moment.
            QMutexLocker lock(&m->m_mutex);
            const auto* samples = reinterpret_cast<const qint16*>(data);
            // Two bytes make one sample: 320 bytes of decoded audio are 160 samples, or 20 ms at 8
            // kHz.
            m->m_heard.append(QVector<qint16>(samples, samples + size / 2));
        });
    }

    // Passes on the whole RTP packet, header included, because received() needs the timestamp. The
    // lock is left to received(), which takes it itself; QMutex is not recursive by default.
    static GstFlowReturn events(GstAppSink* sink, gpointer self)
    {
        auto* m = static_cast<DeskPhoneMedia*>(self);
        return pullSample(sink, [m](const guint8* data, gsize size) { m->received(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))); });
    }

    // Runs when the demuxer opens a pad for a new payload type, and hangs a matching branch on it:
    // G.711 is decoded to samples, anything else reaches the sink as raw RTP.
    static void padAdded(GstElement*, GstPad* pad, gpointer self)
    {
        auto* m = static_cast<DeskPhoneMedia*>(self);
        GstCaps* caps = gst_pad_get_current_caps(pad);
        if (!caps)
            return;
        // The QByteArray copies the name, which would otherwise go away with the caps.
        const QByteArray name = gst_structure_get_string(gst_caps_get_structure(caps, 0), "encoding-name");
        gst_caps_unref(caps);
        const char* description = nullptr;
        if (name == "PCMU")
            description = "rtppcmudepay ! mulawdec ! audioconvert ! audio/x-raw,format=S16LE,rate=8000,channels=1 ! appsink name=sink sync=false";
        else if (name == "PCMA")
            description = "rtppcmadepay ! alawdec ! audioconvert ! audio/x-raw,format=S16LE,rate=8000,channels=1 ! appsink name=sink sync=false";
        else
            description = "appsink name=sink sync=false";
        // TRUE exposes the branch's unlinked input as a pad of the bin, which is the "sink" pad
        // fetched below. The element called "sink" is the appsink at the other end.
        GstElement* bin = gst_parse_bin_from_description(description, TRUE, nullptr);
        if (!bin)
            return;
        GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "sink");
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = name.startsWith("PCM") ? &audio : &events;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, m, nullptr);
        gst_object_unref(sink);
        gst_bin_add(GST_BIN(m->m_receive), bin);
        // The branch must be running before it is linked: an element still in the NULL state would
        // refuse the packet that caused this pad.
        gst_element_sync_state_with_parent(bin);
        GstPad* input = gst_element_get_static_pad(bin, "sink");
        gst_pad_link(pad, input);
        gst_object_unref(input);
    }
};

DeskPhoneMedia::DeskPhoneMedia(double toneHz) : m_tone(toneHz)
{
    // GStreamer must be initialised before open() or apply() makes an element.
    media::gst::ensureInit();
    m_clock.start();
}

DeskPhoneMedia::~DeskPhoneMedia()
{
    // Going to NULL stops the streaming threads, so no callback can reach this object afterwards.
    // The socket is released last because both pipelines use it and were told not to close it.
    for (GstElement* p : {m_send, m_receive}) {
        if (p) {
            gst_element_set_state(p, GST_STATE_NULL);
            gst_object_unref(p);
        }
    }
    if (m_socket)
        g_object_unref(m_socket);
}

bool DeskPhoneMedia::open(QString* error)
{
    GError* e = nullptr;
    m_socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_DATAGRAM, G_SOCKET_PROTOCOL_UDP, &e);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
    // Port 0 lets the system choose a free port. If the socket could not be made, the bind is
    // skipped and the first error is kept.
    const bool bound = m_socket && g_socket_bind(m_socket, any, TRUE, &e);
    g_object_unref(any);
    g_object_unref(loopback);
    if (bound) {
        GSocketAddress* local = g_socket_get_local_address(m_socket, &e);
        m_port = local ? g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local)) : 0;
        if (local)
            g_object_unref(local);
    }
    // A zero m_port stands for failure in any of the three steps: socket, bind or address lookup.
    if (!m_port) {
        *error = QStringLiteral("cannot bind an RTP port: %1").arg(QString::fromUtf8(e ? e->message : "?"));
        g_clear_error(&e);
        return false;
    }
    m_receive = gst_pipeline_new("desk-receive");
    GstElement* source = gst_element_factory_make("udpsrc", nullptr);
    GstElement* demux = gst_element_factory_make("rtpptdemux", nullptr);
    if (!source || !demux) {
        *error = QStringLiteral("GStreamer lacks udpsrc or rtpptdemux");
        return false;
    }
    // The caps name no payload type, as one port receives several; the demuxer asks ptMap() about
    // each.
    GstCaps* rtp = gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "audio", nullptr);
    g_object_set(source, "socket", m_socket, "close-socket", FALSE, "caps", rtp, nullptr);
    gst_caps_unref(rtp);
    // Both handlers are connected before the pipeline plays, so the first packet already finds
    // them.
    g_signal_connect(demux, "request-pt-map", G_CALLBACK(&DeskPhoneMediaAccess::ptMap), this);
    g_signal_connect(demux, "pad-added", G_CALLBACK(&DeskPhoneMediaAccess::padAdded), this);
    gst_bin_add_many(GST_BIN(m_receive), source, demux, nullptr);
    gst_element_link(source, demux);
    if (gst_element_set_state(m_receive, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *error = QStringLiteral("the RTP receiver did not start");
        return false;
    }
    return true;
}

// The first call builds the sender; later calls only change its address and gate. A refused
// renumbering, such as 0/101 to 8/101, leaves the running sender as it was.
bool DeskPhoneMedia::apply(const DeskMedia& media, QString* error)
{
    // A payload type keeps its meaning for the whole call (RFC 3264 8.3.2).
    if (m_send && (media.pt != m_media.pt || media.eventPt != m_media.eventPt)) {
        *error = QStringLiteral("the far end renumbered its payload types mid-call (%1/%2 to %3/%4)")
                     .arg(m_media.pt).arg(m_media.eventPt).arg(media.pt).arg(media.eventPt);
        return false;
    }
    if (!m_send) {
        const bool ulaw = media.pt == 0;
        // 160 samples at 8 kHz are 20 ms, the same as the 20000000 ns packet time. The valve sits
        // behind the mux, so it holds back tone and keys alike. With async=false the sink does not
        // wait for a first packet, which a closed valve would withhold.
        QString description = QStringLiteral(
            "audiotestsrc is-live=true wave=sine freq=%1 volume=0.4 samplesperbuffer=160 "
            "! audio/x-raw,format=S16LE,rate=8000,channels=1 ! %2 ! %3 pt=%4 min-ptime=20000000 max-ptime=20000000 "
            "! rtpdtmfmux name=mux ! valve name=gate ! udpsink name=out sync=false async=false")
                                  .arg(m_tone)
                                  .arg(QLatin1String(ulaw ? "mulawenc" : "alawenc"), QLatin1String(ulaw ? "rtppcmupay" : "rtppcmapay"))
                                  .arg(media.pt);
        // Without an event payload type there is no "dtmf" element, and sendDigit() then returns
        // false.
        if (media.eventPt >= 0)
            description += QStringLiteral(" rtpdtmfsrc name=dtmf pt=%1 clock-rate=8000 ! mux.").arg(media.eventPt);
        GError* e = nullptr;
        m_send = gst_parse_launch(description.toUtf8().constData(), &e);
        // The parser can return an element and still report an error, so both are checked.
        if (!m_send || e) {
            *error = QStringLiteral("cannot build the RTP sender: %1").arg(QString::fromUtf8(e ? e->message : "?"));
            g_clear_error(&e);
            return false;
        }
        GstElement* out = gst_bin_get_by_name(GST_BIN(m_send), "out");
        // Sent from the port we receive on: the relay answers to where our packets come from.
        g_object_set(out, "socket", m_socket, "close-socket", FALSE, nullptr);
        gst_object_unref(out);
    }
    GstElement* out = gst_bin_get_by_name(GST_BIN(m_send), "out");
    g_object_set(out, "host", media.host.constData(), "port", int(media.port), nullptr);
    gst_object_unref(out);
    GstElement* gate = gst_bin_get_by_name(GST_BIN(m_send), "gate");
    // While the gate drops, the sources keep running, so sending resumes without a rebuild.
    g_object_set(gate, "drop", gboolean(!media.send), nullptr);
    gst_object_unref(gate);
    m_media = media;
    if (gst_element_set_state(m_send, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *error = QStringLiteral("the RTP sender did not start");
        return false;
    }
    return true;
}

// Returns true once the key is scheduled, not once it is sent. The two timers need a running event
// loop.
bool DeskPhoneMedia::sendDigit(QChar key)
{
    const char* at = key.unicode() < 128 ? std::strchr(kKeys, key.toUpper().toLatin1()) : nullptr;
    GstElement* dtmf = m_send ? gst_bin_get_by_name(GST_BIN(m_send), "dtmf") : nullptr;
    // strchr() also finds the terminating zero, so a null character gives a pointer to the end of
    // the table; the *at test rejects it.
    if (!at || !*at || !dtmf) {
        if (dtmf)
            gst_object_unref(dtmf);
        return false;
    }
    const int number = int(at - kKeys);
    // One key at a time: the next waits until this one's end and a short gap have passed.
    const qint64 startIn = std::max<qint64>(0, m_digitFree - m_clock.elapsed());
    m_digitFree = m_clock.elapsed() + startIn + 300;
    auto event = [dtmf, number](bool start) {
        GstStructure* s = gst_structure_new("dtmf-event", "type", G_TYPE_INT, 1, "number", G_TYPE_INT, number, "volume",
            G_TYPE_INT, 25, "start", G_TYPE_BOOLEAN, gboolean(start), nullptr);
        // On its pad: the element itself passes custom events nowhere.
        GstPad* pad = gst_element_get_static_pad(dtmf, "src");
        // The structure passes to the event and the event to the pad, so neither is freed here.
        gst_pad_send_event(pad, gst_event_new_custom(GST_EVENT_CUSTOM_UPSTREAM, s));
        gst_object_unref(pad);
    };
    QTimer::singleShot(int(startIn), &m_context, [event] { event(true); });
    QTimer::singleShot(int(startIn) + 200, &m_context, [event, dtmf] {
        event(false);
        // Gives back the reference taken by the lookup, which kept the element alive for both
        // timers.
        gst_object_unref(dtmf);
    });
    return true;
}

// Runs on a streaming thread. It notes each event once, however many packets repeat it, and then
// passes the key to the Qt thread.
void DeskPhoneMedia::received(const QByteArray& packet)
{
    // RFC 4733: every packet of one event carries the event's start timestamp.
    if (packet.size() < 12)
        return;
    const auto* p = reinterpret_cast<const quint8*>(packet.constData());
    // The low four bits count the 4-byte contributing sources after the fixed 12-byte header. One
    // source and an extension of two words put the payload at 12 + 4 + 4 + 8 = 28.
    qsizetype at = 12 + 4 * (p[0] & 0x0f);
    if ((p[0] & 0x10) && packet.size() >= at + 4)
        at += 4 + 4 * ((p[at + 2] << 8) | p[at + 3]);
    // A telephone event takes four payload bytes, the first being its code. Codes above 15 are not
    // keys and would index past kKeys.
    if (packet.size() < at + 4 || p[at] > 15)
        return;
    // The 32-bit timestamp is held in 64 bits, so no real value equals the initial -1.
    const qint64 ts = (qint64(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
    const QChar key = QLatin1Char(kKeys[p[at]]);
    {
        QMutexLocker lock(&m_mutex);
        if (ts == m_lastEventTs)
            return;
        m_lastEventTs = ts;
        m_digits += key;
    }
    // Queued, so onDigit runs on the thread of m_context and outside the lock; it may call
    // digits() or heard().
    QMetaObject::invokeMethod(&m_context, [this, key] {
        if (onDigit)
            onDigit(key);
    }, Qt::QueuedConnection);
}

// A snapshot: samples arriving later do not change the returned vector.
QVector<qint16> DeskPhoneMedia::heard() const
{
    QMutexLocker lock(&m_mutex);
    return m_heard;
}

// Keys are added on the streaming thread, so this can already hold one whose onDigit call is still
// queued.
QString DeskPhoneMedia::digits() const
{
    QMutexLocker lock(&m_mutex);
    return m_digits;
}

} // namespace kivo::sip::test
