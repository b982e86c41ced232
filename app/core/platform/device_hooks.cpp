/*
 * Supplies the desktop's answers to device features: fixed replies for the lock, device name,
 * microphone level, call screen and updates, and push tokens that start unset. The live part is
 * AppLifecycle, which turns the application becoming active into the resumed signal that other
 * code uses to refresh. Device setup state starts out loaded, and its controller changes it only
 * for items listed as available.
 */
#include "device_hooks.h"

#include <QGuiApplication>

namespace kivo::platform {

namespace {
std::optional<QString> g_pushToken;
std::optional<QString> g_voipToken;
} // namespace

AppLifecycle::AppLifecycle()
{
    // The cast gives null when no QGuiApplication exists yet, and then resumed is never emitted.
    // Since the instance is built once, the application object must exist before the first call to
    // instance.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            if (s == Qt::ApplicationActive)
                Q_EMIT resumed();
        });
    }
}

AppLifecycle* AppLifecycle::instance()
{
    // Never deleted, so connections made to it stay valid until the process ends.
    static AppLifecycle* one = new AppLifecycle();
    return one;
}

// Answers before it returns, so a caller must be ready for its callback to run inside the call.
void PhoneService::leaveIfLocked(std::function<void(bool)> answer) { answer(false); }
std::optional<QString> PhoneService::deviceName() { return std::nullopt; }

void PushToken::reset()
{
    g_pushToken.reset();
    g_voipToken.reset();
}
std::optional<QString> PushToken::token() { return g_pushToken; }
std::optional<QString> PushToken::voipToken() { return g_voipToken; }

double MicMeter::level() { return 0.0; }

void CallScreen::update(const QString&, bool) {}
void CallScreen::release() {}

std::optional<QString> AppUpdates::current() { return std::nullopt; }

void AppUpdates::check(std::function<void(std::optional<UpdateCheck>)> done)
{
    // Without a current version there is nothing to compare with: no update inside the app.
    if (!current())
        return done(std::nullopt);
    done(std::nullopt);
}

const state::AsyncProvider<std::optional<UpdateCheck>> appUpdateProvider(
    "appUpdate", [](state::Ref&, state::Resolver<std::optional<UpdateCheck>> done) {
        AppUpdates::check([done](std::optional<UpdateCheck> u) { done(std::move(u)); });
    });

QString name(SetupItem item)
{
    switch (item) {
    case SetupItem::background:
        return QStringLiteral("background");
    case SetupItem::battery:
        return QStringLiteral("battery");
    case SetupItem::autostart:
        return QStringLiteral("autostart");
    case SetupItem::notifications:
        return QStringLiteral("notifications");
    case SetupItem::microphone:
        return QStringLiteral("microphone");
    case SetupItem::contacts:
        return QStringLiteral("contacts");
    }
    // Reached only by a value outside the enum. Without a default case, the compiler can warn when
    // a new item lacks a name.
    return {};
}

// An argument left as none keeps the current field, while an empty list or set replaces it:
// passing an empty set for p clears the prompted items.
DeviceSetupState DeviceSetupState::copyWith(std::optional<QList<SetupItem>> a, std::optional<QSet<SetupItem>> d,
    std::optional<QSet<SetupItem>> p, std::optional<bool> l) const
{
    DeviceSetupState s = *this;
    if (a)
        s.available = *a;
    if (d)
        s.done = *d;
    if (p)
        s.prompted = *p;
    if (l)
        s.loaded = *l;
    return s;
}

// Keeps the order of available. With background, battery and contacts available, battery done and
// contacts prompted, only background is returned.
QList<SetupItem> DeviceSetupState::toPrompt() const
{
    QList<SetupItem> out;
    for (SetupItem i : available) {
        if (!done.contains(i) && !prompted.contains(i))
            out.append(i);
    }
    return out;
}

DeviceSetupState DeviceSetupController::build(state::Ref&)
{
    DeviceSetupState s;
    s.loaded = true;
    return s;
}

// Nothing is ever available on the desktop, so the setup sheet never asks for an item; these
// only keep the state as it is.
void DeviceSetupController::request(SetupItem) {}
void DeviceSetupController::refresh() {}
void DeviceSetupController::markPrompted(SetupItem item)
{
    // Items that are not available are ignored. Adding to a set means that marking the same item
    // twice leaves one entry.
    if (state().available.contains(item))
        setState(state().copyWith(std::nullopt, std::nullopt, state().prompted + QSet<SetupItem>{item}));
}

const state::NotifierProvider<DeviceSetupController> deviceSetupProvider("deviceSetup");

} // namespace kivo::platform
