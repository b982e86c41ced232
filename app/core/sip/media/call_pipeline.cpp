/*
 * Runs one call's media: it builds a pipeline around webrtcbin, wires its callbacks, and turns
 * offers, answers and statistics requests into promises whose replies end in a caller's function.
 * Signals, bus messages and promise replies arise on GStreamer's threads; each is carried to the
 * event loop with a weak reference, so the object's state is touched in one thread. start must
 * come first, since the negotiation calls need the webrtcbin it creates. Bus errors are sorted by
 * origin, so that a broken audio device leads to a replacement and other faults reach the error
 * hook. shutdown sets m_closed, which silences callbacks still queued, and stops the pipeline in
 * another thread.
 */
#include "call_pipeline.h"

#include "media_log.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "audio_devices.h"
#include "pipeline_util.h"

#include "gst_runtime.h"
#include "sdp_message.h"

#include <gst/audio/gstaudiobasesink.h>
#include <gst/audio/gstaudiobasesrc.h>
#include <gst/webrtc/webrtc.h>
#include <nice/agent.h>

namespace kivo::media {
namespace {

using detail::Weak;
using detail::weakOf;

// Audio devices buffer 200 ms by default; a conversation cannot afford that on the way out.
constexpr gint64 kDeviceBufferUs = 60000;
// The size of one ring buffer segment. With it the output buffer asks for 60000 / 10000 = 6
// segments and the capture buffer for 4000000 / 10000 = 400.
constexpr gint64 kDeviceLatencyUs = 10000;
// A capture source's ring buffer holds whatever fragment the sound server grants, not what we
// asked for: a source of fixed latency (a sound server's virtual source: 2 s) hands over 2 s
// blocks, and a ring shorter than two of them delivered one buffer and then nothing. The
// size costs nothing while the audio is read as it comes: only a segment's worth waits.
constexpr gint64 kCaptureBufferUs = 4000000;

// data is the Weak owned by the signal connection. It is copied here, in the emitting thread,
// because the connection and its Weak may be gone when the event loop runs the function. A dead
// pipeline skips fn, but a closed one does not: each fn has to look at m_closed itself.
void post(gpointer data, std::function<void(CallPipeline&)> fn)
{
    Weak weak = *weakOf(data);
    gst::post([weak, fn = std::move(fn)] {
        if (auto self = weak.lock())
            fn(*self);
    });
}

// A missing description or one without SDP gives an empty string, which callers take as a failure.
// The description stays the caller's to free.
QString descriptionText(GstWebRTCSessionDescription* desc)
{
    return desc && desc->sdp ? sdpText(desc->sdp) : QString();
}

// An empty result means that the reply names no error, and a null reply gives the same.
// createOffer and createAnswer therefore judge by the SDP being empty and use this text only to
// explain it.
QString replyError(const GstStructure* reply)
{
    if (!reply || !gst_structure_has_field(reply, "error"))
        return {};
    // gst_structure_get hands out a copy of the error, so it is freed here. An error field that
    // yields no GError still gives a text, because an empty one would read as success.
    GError* err = nullptr;
    gst_structure_get(reply, "error", G_TYPE_ERROR, &err, nullptr);
    const QString text = err ? QString::fromUtf8(err->message) : QStringLiteral("failed");
    if (err)
        g_error_free(err);
    return text;
}

ConnectionState connectionState(GstWebRTCPeerConnectionState s)
{
    switch (s) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_NEW: return ConnectionState::New;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING: return ConnectionState::Connecting;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED: return ConnectionState::Connected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED: return ConnectionState::Disconnected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED: return ConnectionState::Failed;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED: return ConnectionState::Closed;
    }
    return ConnectionState::New;
}

// The value travels through varargs as 64 bits, so this suits only 64-bit integer properties; a
// property of int size would be read wrongly. Elements without the property are left alone, where
// g_object_set would log a warning.
void setIfPresent(GstElement* e, const char* property, gint64 value)
{
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(e), property))
        g_object_set(e, property, value, nullptr);
}

// Called for elements added at any depth, so it also reaches the real device element that an
// automatic source or sink creates inside itself. It runs in whichever thread adds the element and
// uses nothing of CallPipeline, which is why it takes no weak reference.
void onDeepElementAdded(GstBin*, GstBin*, GstElement* element, gpointer)
{
    if (GST_IS_AUDIO_BASE_SRC(element) || GST_IS_AUDIO_BASE_SINK(element)) {
        setIfPresent(element, "buffer-time", GST_IS_AUDIO_BASE_SRC(element) ? kCaptureBufferUs : kDeviceBufferUs);
        setIfPresent(element, "latency-time", kDeviceLatencyUs);
    }
    // Every captured segment is read, in order: the capture is timed by its sample count
    // (CapturePacer). Kept in step with the clock by skipping instead (the default), a source's
    // first block of 2 s was followed by a skip of the next one: a 2 s hole in what the far end
    // heard, every time.
    if (GST_IS_AUDIO_BASE_SRC(element))
        gst_util_set_object_arg(G_OBJECT(element), "slave-method", "none");
    if (GST_IS_AUDIO_BASE_SINK(element))
        detail::leaveNoProcessingTime(element);
}

// The level element reports one rms value per channel. Captured audio is mono, so there the first
// value is the whole answer. A missing or empty array gives nullopt, and the caller then keeps its
// previous level.
std::optional<double> firstRms(const GstStructure* s)
{
    const GValue* v = gst_structure_get_value(s, "rms");
    if (!v)
        return std::nullopt;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    auto* arr = static_cast<GValueArray*>(g_value_get_boxed(v));
    if (!arr || arr->n_values == 0)
        return std::nullopt;
    return g_value_get_double(g_value_array_get_nth(arr, 0));
    G_GNUC_END_IGNORE_DEPRECATIONS
}

} // namespace

// The constructor is private, so the object is always owned by a shared_ptr. start depends on
// that: weak_from_this would give an empty reference without an owner, and every callback would be
// dropped.
std::shared_ptr<CallPipeline> CallPipeline::create(PipelineConfig config, PipelineHooks hooks)
{
    return std::shared_ptr<CallPipeline>(new CallPipeline(std::move(config), std::move(hooks)));
}

CallPipeline::CallPipeline(PipelineConfig config, PipelineHooks hooks)
    : m_config(std::move(config)), m_hooks(std::move(hooks))
{
    gst::ensureInit();
}

CallPipeline::~CallPipeline()
{
    shutdown();
}

// Each connection owns a separate heap copy of the weak reference, deleted by the closure's notify
// when the handler is disconnected or the element dies. The ids are kept so that shutdown can
// disconnect them.
void CallPipeline::connectSignal(GstElement* e, const char* signal, GCallback cb)
{
    m_handlers.append(g_signal_connect_data(e, signal, cb, new Weak(weak_from_this()),
                                           [](gpointer p, GClosure*) { delete weakOf(p); }, GConnectFlags(0)));
}

// Settings and handlers are put in place before the pipeline goes to PLAYING, so no early
// candidate, pad or bus message is missed. A non-empty return is the reason for failure.
QString CallPipeline::start()
{
    m_pipeline = gst_pipeline_new(nullptr);
    m_webrtc = gst::make("webrtcbin");
    if (!m_pipeline || !m_webrtc)
        return QStringLiteral("webrtcbin is not installed");
    // A new pipeline comes with a floating reference; this makes it ours. shutdown passes that
    // same reference to the thread that stops the pipeline, which releases it.
    gst_object_ref_sink(m_pipeline);
    // Devices come and go during a call; an audio device's clock would leave with its device
    // and stall the pipeline. The system clock stays.
    GstClock* clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(m_pipeline), clock);
    gst_object_unref(clock);
    gst_bin_add(GST_BIN(m_pipeline), m_webrtc);
    // Bundling puts all media on one transport and one RTP session, which is what lets
    // sessionStats ask for session 0 alone. The casts matter, as varargs do not convert to the
    // property's type.
    g_object_set(m_webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, "latency", guint(m_config.jitterMs),
                 "ice-transport-policy",
                 m_config.relayOnly ? GST_WEBRTC_ICE_TRANSPORT_POLICY_RELAY : GST_WEBRTC_ICE_TRANSPORT_POLICY_ALL,
                 nullptr);
    if (!m_config.ice.stun.isEmpty())
        g_object_set(m_webrtc, "stun-server", m_config.ice.stun.toUtf8().constData(), nullptr);
    for (const QString& turn : m_config.ice.turn) {
        gboolean ok = FALSE;
        g_signal_emit_by_name(m_webrtc, "add-turn-server", turn.toUtf8().constData(), &ok);
    }

    GstObject* ice = nullptr;
    g_object_get(m_webrtc, "ice-agent", &ice, nullptr);
    if (ice) {
        // No TCP candidates are wanted. The properties are looked up first because the ICE
        // object's type, and so what it offers, depends on the installed GStreamer.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(ice), "ice-tcp"))
            g_object_set(ice, "ice-tcp", FALSE, nullptr);
        NiceAgent* agent = nullptr;
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(ice), "agent"))
            g_object_get(ice, "agent", &agent, nullptr);
        if (agent) {
            // Debian's libnice asks the router for port mappings by default; never on a call.
            g_object_set(agent, "upnp", FALSE, nullptr);
            if (m_config.loopbackIce) {
                // libnice skips loopback interfaces; tests run where loopback is all there is.
                NiceAddress addr;
                nice_address_init(&addr);
                nice_address_set_from_string(&addr, "127.0.0.1");
                nice_agent_add_local_address(agent, &addr);
            }
            g_object_unref(agent);
        }
        gst_object_unref(ice);
    }

    // Requesting the pad creates the audio transceiver, so an offer has its audio section before
    // any codec is agreed or sender built. The pad reference is kept until shutdown, as
    // setCodecPreferences finds the transceiver through it.
    m_webrtcSink = gst_element_request_pad_simple(m_webrtc, "sink_%u");
    GstWebRTCRTPTransceiver* trans = nullptr;
    if (m_webrtcSink)
        g_object_get(m_webrtcSink, "transceiver", &trans, nullptr);
    if (!trans)
        return QStringLiteral("webrtcbin gave no audio transceiver");
    g_object_set(trans, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, nullptr);
    gst_object_unref(trans);
    setCodecPreferences(m_config.codecPreferences);

    connectSignal(m_webrtc, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint, gchar* candidate, gpointer data) {
        const QString c = QString::fromUtf8(candidate);
        // The text was copied above because the candidate string belongs to the emitter. m_closed
        // is read on the event loop, since shutdown may have run between the signal and this call.
        post(data, [c](CallPipeline& self) {
            if (!self.m_closed && self.m_hooks.candidate)
                self.m_hooks.candidate(c);
        });
    }));
    connectSignal(m_webrtc, "notify::ice-gathering-state", G_CALLBACK(+[](GstElement* e, GParamSpec*, gpointer data) {
        GstWebRTCICEGatheringState state{};
        g_object_get(e, "ice-gathering-state", &state, nullptr);
        if (state == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE)
            post(data, [](CallPipeline& self) {
                if (!self.m_closed && self.m_hooks.gatheringComplete)
                    self.m_hooks.gatheringComplete();
            });
    }));
    connectSignal(m_webrtc, "notify::connection-state", G_CALLBACK(+[](GstElement* e, GParamSpec*, gpointer data) {
        GstWebRTCPeerConnectionState state{};
        g_object_get(e, "connection-state", &state, nullptr);
        post(data, [s = connectionState(state)](CallPipeline& self) {
            if (self.m_closed)
                return;
            // The transport is marked up before the hook runs, so whatever the hook does already
            // finds sending allowed.
            if (s == ConnectionState::Connected)
                self.setTransportUp();
            if (self.m_hooks.connectionState)
                self.m_hooks.connectionState(s);
        });
    }));
    connectSignal(m_webrtc, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data) {
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        // Hold the stream until the event loop has linked a branch to it.
        const gulong probe = gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM, nullptr, nullptr, nullptr);
        // The queued function needs the pad to outlive the signal, hence the extra reference. The
        // blocking probe was set inside the signal handler, before any data could run into an
        // unlinked pad.
        gst_object_ref(pad);
        Weak weak = *weakOf(data);
        gst::post([weak, pad, probe] {
            if (auto self = weak.lock(); self && !self->m_closed)
                self->onPadAdded(pad);
            // Done even when the pipeline is closed or gone: the probe would otherwise keep the
            // stream blocked and the pad reference would leak.
            gst_pad_remove_probe(pad, probe);
            gst_object_unref(pad);
        });
    }));
    m_handlers.append(g_signal_connect(m_pipeline, "deep-element-added", G_CALLBACK(onDeepElementAdded), nullptr));

    GstBus* bus = gst_element_get_bus(m_pipeline);
    // The handler runs in the thread that posted the message, often a streaming thread, so it only
    // takes the time and queues the message. Its weak reference is deleted when shutdown clears
    // the handler.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* msg, gpointer data) -> GstBusSyncReply {
            // when it happened, not when the event loop got to it (the latency benchmark)
            const qint64 postedNs = qint64(gst_util_get_timestamp());
            // A dropped message is ours to release, whether or not the pipeline is still there
            // when the event loop gets to it: a message holds its source, so one never released
            // kept its element, and the pipeline's own messages kept the whole call's media.
            Weak weak = *weakOf(data);
            gst::post([weak, msg, postedNs] {
                if (auto self = weak.lock(); self && !self->m_closed)
                    self->onBusMessage(msg, postedNs);
                gst_message_unref(msg);
            });
            return GST_BUS_DROP;
        },
        new Weak(weak_from_this()), [](gpointer p) { delete weakOf(p); });
    gst_object_unref(bus);

    m_tee = gst::make("tee");
    // Until a sender is linked the tee has no output. Without this setting it would return
    // not-linked to the source, which would stop with an error.
    g_object_set(m_tee, "allow-not-linked", TRUE, nullptr);
    gst_bin_add(GST_BIN(m_pipeline), m_tee);
    // Needs the tee, without which it returns at once, and the deep-element-added handler, without
    // which the microphone would open with default buffers.
    startCapture();

    // Catches only an immediate refusal. An element that fails later, while the state change is
    // still under way, reports through the bus.
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return QStringLiteral("the media pipeline did not start");
    return {};
}

// Empty caps and caps that cannot be parsed both fall back to the default list. Before the
// transceiver exists the text is only stored, and start applies it.
void CallPipeline::setCodecPreferences(const QString& caps)
{
    m_config.codecPreferences = caps;
    GstWebRTCRTPTransceiver* trans = nullptr;
    if (m_webrtcSink)
        g_object_get(m_webrtcSink, "transceiver", &trans, nullptr);
    if (!trans)
        return;
    GstCaps* prefs = gst_caps_from_string((caps.isEmpty() ? sdp::codecPreferences({}) : caps).toUtf8().constData());
    if (!prefs)
        prefs = gst_caps_from_string(sdp::codecPreferences({}).toUtf8().constData());
    g_object_set(trans, "codec-preferences", prefs, nullptr);
    gst_caps_unref(prefs);
    gst_object_unref(trans);
}

// May be called repeatedly, and the destructor calls it too: once m_pipeline is null only the flag
// is set.
void CallPipeline::shutdown()
{
    if (m_closed || !m_pipeline) {
        m_closed = true;
        return;
    }
    m_closed = true;
    for (gulong h : m_handlers) {
        // An id does not tell which object it belongs to, as the list holds handlers of both
        // webrtcbin and the pipeline, so both are asked.
        if (g_signal_handler_is_connected(m_webrtc, h))
            g_signal_handler_disconnect(m_webrtc, h);
        else if (g_signal_handler_is_connected(m_pipeline, h))
            g_signal_handler_disconnect(m_pipeline, h);
    }
    m_handlers.clear();
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    if (m_webrtcSink)
        gst_object_unref(m_webrtcSink);
    m_webrtcSink = nullptr;
    if (m_feed)
        gst_object_unref(m_feed);
    m_feed = nullptr;
    // Stopping joins webrtcbin's and the sources' threads: never on the event loop.
    GstElement* pipeline = m_pipeline;
    m_pipeline = nullptr;
    // The function captures nothing and gets the pipeline as its argument, so this object may be
    // destroyed before the stop has finished.
    gst_element_call_async(
        pipeline,
        [](GstElement* e, gpointer) {
            gst_element_set_state(e, GST_STATE_NULL);
            gst_object_unref(e);
#ifdef __GLIBC__
            // A call's pipeline frees megabytes spread over its streaming threads' arenas;
            // glibc keeps them mapped, so a long-running phone would grow call by call.
            malloc_trim(0);
#endif
        },
        nullptr, nullptr);
}

// The callback stays in m_pending and only its id travels with the promise, so whatever the
// callback holds is neither used nor destroyed in webrtcbin's thread. Ids start at 1 and count up;
// with requests 1 and 2 open, a reply to 2 arriving first still finds its own callback.
void CallPipeline::emitPromise(const char* signal, gpointer arg, ReplyFn done)
{
    struct Data {
        Weak weak;
        quint64 id;
    };
    const quint64 id = m_nextRequest++;
    m_pending.insert(id, std::move(done));
    GstPromise* promise = gst_promise_new_with_change_func(
        [](GstPromise* p, gpointer d) {
            auto* data = static_cast<Data*>(d);
            GstStructure* copy = nullptr;
            // The promise is already settled when this runs, so the wait returns at once. An
            // interrupted or expired promise leaves copy null, which the callback sees as a null
            // reply.
            if (gst_promise_wait(p) == GST_PROMISE_RESULT_REPLIED)
                if (const GstStructure* reply = gst_promise_get_reply(p))
                    copy = gst_structure_copy(reply);
            Weak weak = data->weak;
            const quint64 id = data->id;
            gst::post([weak, id, copy] {
                if (auto self = weak.lock()) {
                    // Taken out before it is called: the entry goes even when the call is closed,
                    // and the callback may start another request, which changes m_pending. The
                    // reply is freed right after, so a callback must not keep the pointer.
                    ReplyFn fn = self->m_pending.take(id);
                    if (fn && !self->m_closed)
                        fn(copy);
                }
                if (copy)
                    gst_structure_free(copy);
            });
        },
        new Data{weak_from_this(), id}, [](gpointer d) { delete static_cast<Data*>(d); });
    g_signal_emit_by_name(m_webrtc, signal, arg, promise);
    gst_promise_unref(promise);
}

// Only produces the SDP; setLocalDescription has to apply it. done gets either an SDP or an error,
// the other being empty, and is not called if the pipeline closes before the reply.
void CallPipeline::createOffer(std::function<void(const QString&, const QString&)> done)
{
    emitPromise("create-offer", nullptr, [done](const GstStructure* reply) {
        GstWebRTCSessionDescription* desc = nullptr;
        if (reply)
            gst_structure_get(reply, "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc, nullptr);
        const QString sdp = descriptionText(desc);
        if (desc)
            gst_webrtc_session_description_free(desc);
        done(sdp, sdp.isEmpty() ? (replyError(reply).isEmpty() ? QStringLiteral("no offer") : replyError(reply))
                                : QString());
    });
}

// Works as createOffer does, but reads the answer field. The far end's offer must have been set
// first, since an answer is made from it.
void CallPipeline::createAnswer(std::function<void(const QString&, const QString&)> done)
{
    emitPromise("create-answer", nullptr, [done](const GstStructure* reply) {
        GstWebRTCSessionDescription* desc = nullptr;
        if (reply)
            gst_structure_get(reply, "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc, nullptr);
        const QString sdp = descriptionText(desc);
        if (desc)
            gst_webrtc_session_description_free(desc);
        done(sdp, sdp.isEmpty() ? (replyError(reply).isEmpty() ? QStringLiteral("no answer") : replyError(reply))
                                : QString());
    });
}

static GstWebRTCSessionDescription* parseDescription(bool offer, const QString& sdp)
{
    SdpMessage msg = parseSdp(sdp);
    if (!msg)
        return nullptr;
    // The new description takes ownership of the SDP message, hence the release: msg would
    // otherwise free it a second time. The caller frees the description.
    return gst_webrtc_session_description_new(offer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER,
                                              msg.release());
}

void CallPipeline::setLocalDescription(bool offer, const QString& sdp, DoneFn done)
{
    GstWebRTCSessionDescription* desc = parseDescription(offer, sdp);
    if (!desc) {
        // Posted instead of called directly, so done runs after this method has returned, as it
        // does when webrtcbin replies. Callers need to handle one order only.
        gst::post([done] { done(QStringLiteral("the SDP could not be parsed")); });
        return;
    }
    emitPromise("set-local-description", desc, [done](const GstStructure* reply) { done(replyError(reply)); });
    gst_webrtc_session_description_free(desc);
}

void CallPipeline::setRemoteDescription(bool offer, const QString& sdp, DoneFn done)
{
    GstWebRTCSessionDescription* desc = parseDescription(offer, sdp);
    if (!desc) {
        gst::post([done] { done(QStringLiteral("the SDP could not be parsed")); });
        return;
    }
    emitPromise("set-remote-description", desc, [done](const GstStructure* reply) { done(replyError(reply)); });
    gst_webrtc_session_description_free(desc);
}

QString CallPipeline::localDescription() const
{
    if (!m_webrtc)
        return {};
    GstWebRTCSessionDescription* desc = nullptr;
    g_object_get(m_webrtc, "local-description", &desc, nullptr);
    const QString text = descriptionText(desc);
    if (desc)
        gst_webrtc_session_description_free(desc);
    return text;
}

// Before start there is no webrtcbin and the zeroed state stands for New, so the result is false.
bool CallPipeline::gatheringDone() const
{
    GstWebRTCICEGatheringState state{};
    if (m_webrtc)
        g_object_get(m_webrtc, "ice-gathering-state", &state, nullptr);
    return state == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE;
}

void CallPipeline::onBusMessage(GstMessage* msg, qint64 postedNs)
{
    switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_ERROR: {
        // A microphone or speaker that fails is replaced by silence: the call itself goes on.
        const Origin origin = originOf(GST_MESSAGE_SRC(msg));
        // An error from a replaced chain must not count against its successor: it would swap a
        // working microphone for silence.
        if (origin == Origin::Retired)
            break;
        if (origin != Origin::Other) {
            const bool input = origin == Origin::Input;
            GError* err = nullptr;
            gst_message_parse_error(msg, &err, nullptr);
            qCWarning(mediaLog, "Audio %s failed (%s); the call goes on without it", input ? "input" : "output",
                     err ? err->message : "");
            if (err)
                g_error_free(err);
            // The flag has to be set before startCapture, because makeInput reads it to choose the
            // silent source instead of opening the failed device again. Further errors of the
            // input then change nothing.
            if (input && !m_inputMissing) {
                m_inputMissing = true;
                reportMissing(kAudioInput);
                startCapture();
            } else if (!input && !m_outputMissing) {
                m_outputMissing = true;
                reportMissing(kAudioOutput);
                setOutputDevice(m_config.outputDevice);
            }
            break;
        }
        // An error that no audio device explains is passed on as the element's name and message.
        // Nothing is stopped here; that is left to the owner of the hook.
        GError* err = nullptr;
        gst_message_parse_error(msg, &err, nullptr);
        const QString text = QStringLiteral("%1: %2").arg(gst::toQString(GST_OBJECT_NAME(GST_MESSAGE_SRC(msg))),
                                                          err ? QString::fromUtf8(err->message) : QString());
        if (err)
            g_error_free(err);
        if (m_hooks.error)
            m_hooks.error(text);
        break;
    }
    case GST_MESSAGE_LATENCY:
        // elements joined or changed their latency: the sinks need the new total
        gst_bin_recalculate_latency(GST_BIN(m_pipeline));
        break;
    case GST_MESSAGE_ELEMENT: {
        const GstStructure* s = gst_message_get_structure(msg);
        if (!s)
            break;
        if (gst_structure_has_name(s, "level")) {
            // startCapture numbers its level elements, sendlevel1, sendlevel2 and so on, so only
            // the prefix identifies the outgoing side. Any other level element counts as received
            // audio.
            const bool outgoing = g_str_has_prefix(GST_OBJECT_NAME(GST_MESSAGE_SRC(msg)), "sendlevel");
            const auto rms = firstRms(s);
            if (!rms)
                break;
            (outgoing ? m_sendLevel : m_recvLevel) = *rms;
            if (m_hooks.level)
                m_hooks.level(outgoing, *rms, postedNs);
        } else if (gst_structure_has_name(s, "dtmf-event")) {
            // Starts at -1 because event 0 is a real key, the digit 0. Events posted by our own
            // m_dtmfSrc are tones going out and are not reported as received.
            int number = -1;
            gst_structure_get_int(s, "number", &number);
            const bool fromSender = m_dtmfSrc && GST_MESSAGE_SRC(msg) == GST_OBJECT(m_dtmfSrc);
            if (number >= 0 && !fromSender && m_hooks.dtmf)
                m_hooks.dtmf(number);
        }
        break;
    }
    default:
        break;
    }
}

CallPipeline::Origin CallPipeline::originOf(GstObject* source) const
{
    auto within = [source](GstElement* e) {
        return e && (source == GST_OBJECT(e) || gst_object_has_as_ancestor(source, GST_OBJECT(e)));
    };
    // Tested before the retired chains, and only for a real device: an error of the tone or file
    // source ends up as Other and reaches the error hook.
    if (m_config.input == InputMode::Device && within(m_input))
        return Origin::Input;
    // A capture or a sending chain already replaced may still report on its way out: by its
    // name while it stops, and once it has left the pipeline by having no way back to it (a
    // source that failed to open posts a second error after its capture was replaced).
    if (m_pipeline && !gst_object_has_as_ancestor(source, GST_OBJECT(m_pipeline)))
        return Origin::Retired;
    // Walks from the source up through its parents. After one restart the current bin is capture2,
    // so an error inside capture1 meets that name, finds it is not m_capture, and is retired.
    for (GstObject* o = source; o; o = GST_OBJECT_PARENT(o)) {
        const gchar* name = GST_OBJECT_NAME(o);
        if (name && g_str_has_prefix(name, "sender") && o != GST_OBJECT_CAST(m_sender))
            return Origin::Retired;
        if (name && g_str_has_prefix(name, "capture") && o != GST_OBJECT_CAST(m_capture))
            return Origin::Retired;
    }
    // With a record function the received audio goes to no device, so a failure there is not a
    // missing speaker and falls through to Other.
    if (!m_config.record)
        for (const auto& [pad, output] : m_outputs)
            if (within(output))
                return Origin::Output;
    return Origin::Other;
}

// Reached both from makeInput, when the system has no microphone, and from bus errors. The list is
// never cleared here, so one kind calls the hook once, even if a device is changed in between.
void CallPipeline::reportMissing(const QString& kind)
{
    if (m_reportedMissing.contains(kind))
        return;
    m_reportedMissing << kind;
    if (m_hooks.deviceMissing)
        m_hooks.deviceMissing(kind);
}

void CallPipeline::getStats(std::function<void(StatsReports, const QString&)> done)
{
    if (m_closed || !m_webrtc) {
        gst::post([done] { done({}, QStringLiteral("the call has ended")); });
        return;
    }
    // Capturing this is sound because emitPromise holds a shared_ptr to the object while it runs
    // the callback.
    emitPromise("get-stats", nullptr, [this, done](const GstStructure* reply) { onStatsReply(reply, done); });
}

// The caller frees the returned structure. Null means that no RTP bin or session was found, and
// the statistics then go out without the session's part.
GstStructure* CallPipeline::sessionStats() const
{
    // webrtcbin's own RTP bin; one session carries the call (bundled).
    GstElement* rtpbin = nullptr;
    GstIterator* it = gst_bin_iterate_elements(GST_BIN(m_webrtc));
    GValue item = G_VALUE_INIT;
    while (!rtpbin && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto* e = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(e);
        // Recognised by its factory, as the element's name is not fixed. The extra reference is
        // needed because resetting the item drops the iterator's own.
        if (factory && g_strcmp0(GST_OBJECT_NAME(factory), "rtpbin") == 0)
            rtpbin = GST_ELEMENT(gst_object_ref(e));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    if (!rtpbin)
        return nullptr;
    GObject* session = nullptr;
    g_signal_emit_by_name(rtpbin, "get-internal-session", 0u, &session);
    gst_object_unref(rtpbin);
    if (!session)
        return nullptr;
    GstStructure* stats = nullptr;
    g_object_get(session, "stats", &stats, nullptr);
    g_object_unref(session);
    return stats;
}

// Starts from webrtcbin's reply, adds the sending sources from the RTP session, then the audio
// levels. Only a null reply is an error; a missing session still gives a report.
void CallPipeline::onStatsReply(const GstStructure* reply, std::function<void(StatsReports, const QString&)> done)
{
    if (!reply) {
        done({}, QStringLiteral("no statistics"));
        return;
    }
    StatsReports reports = reportsFromStructure(reply);
    if (GstStructure* session = sessionStats()) {
        addSendingSources(reports, session);
        gst_structure_free(session);
    }
    // These are the values of the last level messages, so they can be about one level interval
    // old, 100 ms by default, and are unset until the first message arrives.
    addAudioLevels(reports, m_recvLevel, m_sendLevel);
    done(reports, {});
}

} // namespace kivo::media
