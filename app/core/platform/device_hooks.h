#pragma once
// The hooks between App and the device that only phone platforms serve. The desktop code paths
// consult them, so each has its interface here with the desktop's answer.
#include "core/state/container.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::platform {

// The application coming back to the foreground. Follows the GUI application's state when
// there is one; tests emit resumed() themselves.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    static AppLifecycle* instance();

Q_SIGNALS:
    void resumed();

private:
    AppLifecycle();
};

namespace PhoneService {
// Whether the call engine must not connect now (a locked phone). Answers false on the desktop,
// at once.
void leaveIfLocked(std::function<void(bool)> answer);
// The device's own name; none on the desktop.
std::optional<QString> deviceName();
} // namespace PhoneService

namespace PushToken {
// Clears the cached push-token values (when the session ends on this device).
void reset();
// The cached values (never set on the desktop).
std::optional<QString> token();
std::optional<QString> voipToken();
} // namespace PushToken

namespace MicMeter {
double level(); // 0.0 on the desktop
}

namespace CallScreen {
// Keep a phone's ongoing-call notification in step; nothing on the desktop.
void update(const QString& callId, bool loudspeaker);
void release();
} // namespace CallScreen

struct UpdateCheck {
    QString version;
    QString url;
};
namespace AppUpdates {
std::optional<QString> current(); // none on the desktop
void check(std::function<void(std::optional<UpdateCheck>)> done);
} // namespace AppUpdates
extern const state::AsyncProvider<std::optional<UpdateCheck>> appUpdateProvider;

enum class SetupItem { background, battery, autostart, notifications, microphone, contacts };
QString name(SetupItem item);

struct DeviceSetupState {
    QList<SetupItem> available;
    QSet<SetupItem> done;
    QSet<SetupItem> prompted;
    bool loaded = false;

    DeviceSetupState copyWith(std::optional<QList<SetupItem>> available, std::optional<QSet<SetupItem>> done = {},
        std::optional<QSet<SetupItem>> prompted = {}, std::optional<bool> loaded = {}) const;
    // The available items neither done nor prompted, in order.
    QList<SetupItem> toPrompt() const;
    bool operator==(const DeviceSetupState&) const = default;
};

// On the desktop nothing is available: the state is loaded and empty at once, and no channel
// call or file (setup.json) is ever made.
class DeviceSetupController : public state::Notifier<DeviceSetupState> {
public:
    DeviceSetupState build(state::Ref& ref) override;
    void request(SetupItem item);
    void refresh();
    void markPrompted(SetupItem item);
};
extern const state::NotifierProvider<DeviceSetupController> deviceSetupProvider;

} // namespace kivo::platform
