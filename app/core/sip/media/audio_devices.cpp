#include "audio_devices.h"

#include "gst_runtime.h"

#include <algorithm>
#include <thread>

namespace kivo::media {

AudioDevices::AudioDevices(QObject* parent) : QObject(parent), m_self(std::make_shared<AudioDevices*>(this))
{
    gst::ensureInit();
}

AudioDevices::~AudioDevices()
{
    m_self.reset();
    if (m_monitor) {
        GstBus* bus = gst_device_monitor_get_bus(m_monitor);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        // Stopping joins the providers' threads; do it off the event loop.
        GstDeviceMonitor* m = m_monitor;
        std::thread([m] {
            gst_device_monitor_stop(m);
            gst_object_unref(m);
        }).detach();
    }
    for (Entry& e : m_entries)
        gst_object_unref(e.gst);
}

void AudioDevices::start()
{
    if (m_started)
        return;
    m_started = true;
    m_monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(m_monitor, "Audio/Source", nullptr);
    gst_device_monitor_add_filter(m_monitor, "Audio/Sink", nullptr);
    GstBus* bus = gst_device_monitor_get_bus(m_monitor);
    std::weak_ptr<AudioDevices*> weak = m_self;
    using Weak = std::weak_ptr<AudioDevices*>;
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* msg, gpointer data) -> GstBusSyncReply {
            const auto type = GST_MESSAGE_TYPE(msg);
            if (type == GST_MESSAGE_DEVICE_ADDED || type == GST_MESSAGE_DEVICE_REMOVED) {
                GstDevice* device = nullptr;
                if (type == GST_MESSAGE_DEVICE_ADDED)
                    gst_message_parse_device_added(msg, &device);
                else
                    gst_message_parse_device_removed(msg, &device);
                Weak w = *static_cast<Weak*>(data);
                const bool added = type == GST_MESSAGE_DEVICE_ADDED;
                gst::post([w, device, added] {
                    if (auto self = w.lock(); self && (*self)->m_ready)
                        added ? (*self)->add(device) : (*self)->remove(device);
                    gst_object_unref(device);
                });
            }
            return GST_BUS_DROP;
        },
        new Weak(weak), [](gpointer p) { delete static_cast<Weak*>(p); });
    gst_object_unref(bus);
    GstDeviceMonitor* m = GST_DEVICE_MONITOR(gst_object_ref(m_monitor));
    std::thread([m, weak] {
        gst_device_monitor_start(m);
        GList* devices = gst_device_monitor_get_devices(m);
        gst_object_unref(m);
        gst::post([weak, devices] {
            if (auto self = weak.lock())
                (*self)->setInitial(devices);
            g_list_free_full(devices, gst_object_unref);
        });
    }).detach();
}

bool AudioDevices::isPulse(GstDevice* device)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(device), "internal-name") != nullptr;
}

std::optional<AudioDevice> AudioDevices::describe(GstDevice* device)
{
    AudioDevice d;
    if (gst_device_has_classes(device, "Audio/Source"))
        d.kind = kAudioInput;
    else if (gst_device_has_classes(device, "Audio/Sink"))
        d.kind = kAudioOutput;
    else
        return std::nullopt;
    GstStructure* props = gst_device_get_properties(device);
    if (props) {
        const gchar* cls = gst_structure_get_string(props, "device.class");
        const bool monitor = cls && g_str_equal(cls, "monitor");
        gst_structure_free(props);
        if (monitor)
            return std::nullopt; // the echo of an output, not a microphone
    }
    gchar* name = gst_device_get_display_name(device);
    d.label = gst::toQString(name);
    g_free(name);
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(device), "internal-name")) {
        gchar* internal = nullptr;
        g_object_get(device, "internal-name", &internal, nullptr);
        d.id = gst::toQString(internal);
        g_free(internal);
    }
    if (d.id.isEmpty())
        d.id = d.label;
    if (d.id == kDefaultDevice)
        d.id = QStringLiteral("default-device");
    return d;
}

void AudioDevices::setInitial(GList* devices)
{
    for (GList* l = devices; l; l = l->next) {
        GstDevice* device = GST_DEVICE(l->data);
        if (auto d = describe(device)) {
            if (!contains(d->kind, d->id))
                m_entries.append(Entry{*d, GST_DEVICE(gst_object_ref(device)), isPulse(device)});
        }
    }
    m_ready = true;
    Q_EMIT ready();
    Q_EMIT changed();
}

void AudioDevices::add(GstDevice* device)
{
    auto d = describe(device);
    if (!d || contains(d->kind, d->id))
        return;
    m_entries.append(Entry{*d, GST_DEVICE(gst_object_ref(device)), isPulse(device)});
    Q_EMIT changed();
}

void AudioDevices::remove(GstDevice* device)
{
    const auto described = describe(device);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const bool same = m_entries[i].gst == device
            || (described && m_entries[i].device.kind == described->kind && m_entries[i].device.id == described->id);
        if (!same)
            continue;
        const AudioDevice gone = m_entries[i].device;
        gst_object_unref(m_entries[i].gst);
        m_entries.removeAt(i);
        Q_EMIT removed(gone.kind, gone.id);
        Q_EMIT changed();
        return;
    }
}

QList<AudioDevice> AudioDevices::list() const
{
    QList<AudioDevice> out;
    for (const QString& kind : {kAudioInput, kAudioOutput}) {
        bool any = false;
        for (const Entry& e : m_entries)
            if (e.device.kind == kind) {
                if (!any)
                    out.append(AudioDevice{kDefaultDevice, kind, QStringLiteral("Default")});
                any = true;
                out.append(e.device);
            }
    }
    return out;
}

bool AudioDevices::contains(const QString& kind, const QString& id) const
{
    if (id == kDefaultDevice)
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.device.kind == kind; });
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.device.kind == kind && e.device.id == id; });
}

GstElement* AudioDevices::createElement(const QString& kind, const QString& id) const
{
    if (id != kDefaultDevice)
        for (const Entry& e : m_entries)
            if (e.device.kind == kind && e.device.id == id)
                if (GstElement* element = gst_device_create_element(e.gst, nullptr))
                    return element;
    // The sound server's own default follows the user's choice in the system settings;
    // autoaudiosrc/sink only when no sound server is listed.
    const bool pulse = std::any_of(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.device.kind == kind && e.pulse; });
    if (pulse)
        if (GstElement* element = gst::make(kind == kAudioInput ? "pulsesrc" : "pulsesink"))
            return element;
    return gst::make(kind == kAudioInput ? "autoaudiosrc" : "autoaudiosink");
}

} // namespace kivo::media
