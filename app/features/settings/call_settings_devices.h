#pragma once
// The Calls page's way to the media engine's audio devices, and the device choices it
// remembers for the rest of the run (never stored: the next start uses the system defaults).
#include "call_settings.h"
#include "core/state/container.h"

#include <functional>

namespace kivo::settings {

struct AudioDeviceAccess {
    using Listed = std::function<void(const QList<ListedDevice>& devices, const QString& error)>;
    using Selected = std::function<void(const QString& error)>;
    // Both answer on the event loop; an empty error is success.
    std::function<void(Listed)> list;
    std::function<void(const QString& kind, const QString& id, Selected)> select;
};
// The call engine's media engine; tests override it with a fake.
extern const state::Provider<AudioDeviceAccess> audioDeviceAccessProvider;

// Absent: the system default.
struct AudioChoices {
    std::optional<QString> input;
    std::optional<QString> output;
    bool operator==(const AudioChoices&) const = default;
};

class AudioChoicesController : public state::Notifier<AudioChoices> {
public:
    AudioChoices build(state::Ref&) override { return {}; }
    void remember(const QString& kind, const std::optional<QString>& id);
};
extern const state::NotifierProvider<AudioChoicesController> audioChoicesProvider;

} // namespace kivo::settings
