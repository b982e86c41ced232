#pragma once
// The audio inputs and outputs of the system, followed as they appear and disappear
// (GstDeviceMonitor). Each kind gets a "default" entry for the system default, listed first,
// when the system has at least one device of that kind.
#include <gst/gst.h>

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace kivo::media {

struct AudioDevice {
    QString id;    // stable within a run; "default" for the system default
    QString kind;  // "audioinput" or "audiooutput"
    QString label;
    bool operator==(const AudioDevice&) const = default;
};

inline const QString kDefaultDevice = QStringLiteral("default");
inline const QString kAudioInput = QStringLiteral("audioinput");
inline const QString kAudioOutput = QStringLiteral("audiooutput");

class AudioDevices : public QObject {
    Q_OBJECT
public:
    explicit AudioDevices(QObject* parent = nullptr);
    ~AudioDevices() override;

    // Starts watching (off the event loop); ready() follows with the first list.
    void start();
    bool isReady() const { return m_ready; }
    QList<AudioDevice> list() const;
    bool contains(const QString& kind, const QString& id) const;

    // A new element for the device: a source for "audioinput", a sink for "audiooutput". The
    // system default, and any id not listed, give the automatic source or sink.
    GstElement* createElement(const QString& kind, const QString& id) const;

Q_SIGNALS:
    void ready();
    void changed();
    void removed(const QString& kind, const QString& id);

private:
    struct Entry {
        AudioDevice device;
        GstDevice* gst = nullptr;
        bool pulse = false;
    };
    static bool isPulse(GstDevice* device);
    void setInitial(GList* devices);
    void add(GstDevice* device);
    void remove(GstDevice* device);
    static std::optional<AudioDevice> describe(GstDevice* device);

    GstDeviceMonitor* m_monitor = nullptr;
    QList<Entry> m_entries;
    bool m_started = false;
    bool m_ready = false;
    std::shared_ptr<AudioDevices*> m_self;
};

} // namespace kivo::media
