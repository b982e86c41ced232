/*
 * Starts GStreamer, loads the plugins a call needs ahead of time and carries work from any thread
 * to the Qt event loop. warmUp goes through ensureInit before it queues its worker job, so the
 * factory lookups there find an initialised library. post depends on neither and needs only a
 * living application object.
 */
#include "gst_runtime.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <mutex>

namespace kivo::media::gst {

void ensureInit()
{
    // A local static is initialised by one thread while others wait, so no caller returns before
    // gst_init has finished.
    static const bool done = [] {
        gst_init(nullptr, nullptr);
        return true;
    }();
    (void)done;
}

void warmUp()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ensureInit();
        QThreadPool::globalInstance()->start([] {
            for (const char* name : {"webrtcbin", "rtpbin", "nicesrc", "nicesink", "dtlssrtpenc", "dtlssrtpdec", "srtpenc",
                                     "srtpdec", "opusenc", "opusdec", "rtpopuspay", "rtpopusdepay", "mulawenc", "mulawdec",
                                     "alawenc", "alawdec", "rtppcmupay", "rtppcmudepay", "rtppcmapay", "rtppcmadepay",
                                     "rtpdtmfsrc", "rtpdtmfmux", "rtpdtmfdepay", "level", "volume", "valve",
                                     "audioconvert", "audioresample", "pulsesrc", "pulsesink"}) {
                // A plugin that is not installed gives null here and is passed over.
                if (GstElementFactory* f = gst_element_factory_find(name)) {
                    if (GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(f)))
                        gst_object_unref(loaded);
                    gst_object_unref(f);
                }
            }
            // The certificate is made with the first DTLS element and kept for the process.
            if (GstElement* dtls = gst_element_factory_make("dtlsdec", nullptr))
                gst_object_unref(gst_object_ref_sink(dtls));
        });
    });
}

void post(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no loop to run on, and fn is dropped.
    if (!app)
        return;
    // Queued even from the main thread, so fn never runs inside the caller.
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

GstElement* make(const char* factory, const char* name)
{
    return gst_element_factory_make(factory, name);
}

QString toQString(const gchar* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace kivo::media::gst
