/*
 * Puts in-memory fakes into a state container so that desktop code can run without a real window,
 * tray or phone engine. Calls from the code under test change plain fields or add to lists that
 * the test reads afterwards. In the other direction, the test calls helpers that emit the signals
 * a user or the window system would cause. The harness registers its overrides first and only then
 * listens to the desktop mode, so that the mode is built on the fakes.
 */
#pragma once
// The desktop coordinator's surroundings as a test drives them: a window that records what was
// done to it, a tray, an engine whose calls the test sets, and a session the test signs in.
#include "../platform/fake_host.h"
#include "core/call_ui/desktop_shell.h"
#include "core/call_ui/tray_icon.h"
#include "core/platform/host_channels.h"
#include "core/state/fake_clock.h"
#include "core/platform/window_manager.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"

#include <QRectF>
#include <QStringList>

namespace kivo::call_ui::test {

// The log holds show, hide, focus, minimize, destroy and the frame and size-limit changes, in call
// order. Restoring, moving, resizing and the on/off settings leave no entry and are checked
// through the fields.
class FakeWindow : public platform::WindowManager {
public:
    FakeWindow()
        : platform::WindowManager(nullptr)
    {
    }
    void show() override
    {
        visible = true;
        minimized = false;
        log << QStringLiteral("show");
    }
    void hide() override
    {
        visible = false;
        // Focus listeners run inside this call, when the window already counts as hidden but
        // "hide" is not yet in the log.
        setFocused(false);
        log << QStringLiteral("hide");
    }
    // Like a real window manager, the focus lands later than it was asked for, and not on a
    // window that has gone from the screen in the meantime.
    void focus() override
    {
        log << QStringLiteral("focus");
        // Visibility is read when the queued call runs, not when focus was asked for. A test
        // therefore has to process events before the window can become focused, and a hide() in
        // between leaves it unfocused.
        QMetaObject::invokeMethod(this, [this] { setFocused(isVisible()); }, Qt::QueuedConnection);
    }
    void minimize() override
    {
        // Unlike userMinimizes(), this announces the loss of focus but not the minimizing itself.
        minimized = true;
        setFocused(false);
        log << QStringLiteral("minimize");
    }
    void restore() override { minimized = false; }
    void destroy() override { log << QStringLiteral("destroy"); }
    QRectF bounds() const override { return frame; }
    void setBounds(const QRectF& b) override
    {
        frame = b;
        // The starting frame would be logged as "frame 100,80 900x700".
        log << QStringLiteral("frame %1,%2 %3x%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
    }
    void setPosition(const QPointF& p) override { frame.moveTopLeft(p); }
    void setSize(const QSizeF& s) override { frame.setSize(s); }
    void setMinimumSize(const QSizeF& s) override
    {
        minimum = s;
        log << QStringLiteral("min %1x%2").arg(s.width()).arg(s.height());
        // A window system refuses limits that cross.
        if (maximum.isValid() && (s.width() > maximum.width() || s.height() > maximum.height()))
            crossed = true;
    }
    void setMaximumSize(const QSizeF& s) override
    {
        maximum = s;
        log << QStringLiteral("max %1x%2").arg(s.width()).arg(s.height());
        if (minimum.isValid() && (minimum.width() > s.width() || minimum.height() > s.height()))
            crossed = true;
    }
    // A minimized window is not visible here although the `visible` field stays true.
    bool isVisible() const override { return visible && !minimized; }
    bool isMinimized() const override { return minimized; }
    bool isFocused() const override { return focused; }
    void setAlwaysOnTop(bool on) override { onTop = on; }
    bool isAlwaysOnTop() const override { return onTop; }
    void setResizable(bool on) override { resizable = on; }
    void setSkipTaskbar(bool on) override { skipTaskbar = on; }
    void setPreventClose(bool on) override { preventClose = on; }
    void setWindowButtonsVisible(bool on) override { buttons = on; }

    // What the window system does when the user presses these.
    void userCloses() { Q_EMIT closeRequested(); }
    void userMinimizes()
    {
        // The state is complete before either signal goes out, and the focus change is announced
        // before the minimizing.
        minimized = true;
        setFocused(false);
        Q_EMIT minimizedChanged(true);
    }
    void otherAppInFront() { setFocused(false); }
    void setFocused(bool on)
    {
        // The new value is stored before the signal, so listeners read the current state, and
        // setting the same value again emits nothing.
        if (std::exchange(focused, on) != on)
            Q_EMIT focusChanged(on);
    }

    bool visible = true;
    bool minimized = false;
    bool focused = true;
    QRectF frame{100, 80, 900, 700};
    QSizeF minimum{360, 600};
    QSizeF maximum;
    bool crossed = false;
    bool resizable = true;
    bool onTop = false;
    bool skipTaskbar = false;
    bool preventClose = false;
    bool buttons = true;
    QStringList log;
};

class FakeTray : public TrayIcon {
public:
    bool available() const override { return hasTray; }
    // Icons are collected, so a test can check their sequence, while the tooltip and the menu keep
    // only the latest value.
    void setIcon(const QString& asset) override { icons << asset; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setMenu(const QList<TrayMenuItem>& items) override { menu = items; }
    void popUpMenu() override { ++popUps; }
    void remove() override { removed = true; }

    QStringList labels() const
    {
        QStringList out;
        for (const TrayMenuItem& i : menu)
            out << (i.separator() ? QStringLiteral("-") : i.label);
        return out;
    }
    QString idOf(const QString& label) const
    {
        for (const TrayMenuItem& i : menu)
            if (i.label == label)
                return i.id;
        return {};
    }
    // The label is looked up in the menu set last, so it must match the current language. An
    // unknown label is still emitted, with an empty id.
    void click(const QString& label) { Q_EMIT menuItemClicked(idOf(label)); }
    void press() { Q_EMIT pressed(); }

    bool hasTray = true;
    QStringList icons;
    QString toolTip;
    QList<TrayMenuItem> menu;
    int popUps = 0;
    bool removed = false;
};

class FakeEngine : public sip::IdleSipService {
public:
    void setCalls(const QList<sip::CallInfo>& calls) { publishCalls(calls); }
    void setStatus(const sip::SipStatus& s) { publish(s); }
    // This flag is separate from the status published by setStatus(), so a test that needs both
    // has to set both.
    bool canCall() const override { return registered; }
    void call(const QString& number, std::optional<int> lineId, std::function<void(bool)> done) override
    {
        // The attempt is recorded even when no call is possible. The callback then runs before
        // call() returns, with the flag as its result.
        placed << Placed{number, lineId};
        if (done)
            done(registered);
    }
    bool answeredElsewhere(const QString& id) const override { return elsewhere.contains(id); }

    struct Placed {
        QString number;
        std::optional<int> lineId;
        bool operator==(const Placed&) const = default;
    };
    QList<Placed> placed;
    QStringList elsewhere;
    bool registered = false;
};

// A session the test signs in and out.
class TestSession : public session::SessionController {
public:
    // The session starts as loaded and signed out, not as loading.
    session::SessionState build(state::Ref&) override { return session::SessionState::data(std::nullopt); }
    void set(std::optional<session::PhoneSession> s) { setState(session::SessionState::data(std::move(s))); }
};

using platform::test::FakeHost;
inline const QString kBanner = QStringLiteral("kivo/banner");
inline const QString kNotifications = QStringLiteral("kivo/notifications");

// A container whose desktop coordinator works on the fakes above; the shell's seams and the
// app's end are recorded in `log` and `quits`.
struct DesktopHarness {
    void start()
    {
        namespace st = kivo::state;
        host.serve(kBanner);
        host.serve(kNotifications);
        // The container gets a bare pointer, and the window stays owned by the harness.
        c.overrideWith(platform::windowManagerProvider, st::overrideValue(platform::windowManagerProvider, &window));
        c.overrideWith(trayIconProvider, st::overrideValue(trayIconProvider, std::shared_ptr<TrayIcon>(tray)));
        c.overrideWith(platform::hostMessengerProvider, st::overrideValue(platform::hostMessengerProvider, host.app()));
        c.overrideWith(sip::sipServiceProvider, st::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
        c.overrideWith(st::clockProvider, st::overrideValue(st::clockProvider, std::shared_ptr<st::Clock>(clock)));
        // The provider hands out the harness's own session object, so set() on it changes the
        // state the container sees.
        c.overrideWith(session::sessionProvider, std::make_shared<st::NotifierProvider<session::SessionController>>(
            QStringLiteral("session"), st::Dispose::Keep, [s = session] { return s; }));
        // This and the shell actions capture the harness by address, so it must stay where it is
        // after start().
        c.overrideWith(appQuitProvider, st::overrideValue(appQuitProvider, std::function<void()>([this] { ++quits; })));
        c.overrideWith(shellActionsProvider, st::overrideValue(shellActionsProvider, ShellActions{
            [this] { log << QStringLiteral("recents"); },
            [this](const QString& n) { log << QStringLiteral("dial pad ") + n; },
            [this](const QString& r) {
                log << QStringLiteral("offered ") + r;
                // Only names starting with "chat:" are reported as handled, which lets a test
                // follow both outcomes.
                return r.startsWith(QLatin1String("chat:"));
            },
            [this](const QString& n, std::optional<int> line) {
                log << QStringLiteral("call %1 on %2").arg(n).arg(line ? QString::number(*line) : QStringLiteral("any"));
            }}));
        // The subscription is kept in a member so that the mode stays listened to after start()
        // returns.
        mode = c.listen(desktopModeProvider, [](const DesktopMode&) {}, true);
    }

    FakeHost host;
    // Declared before the container, the window is destroyed after it, so the container's bare
    // pointer stays valid for as long as the container exists.
    FakeWindow window;
    std::shared_ptr<FakeTray> tray = std::make_shared<FakeTray>();
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    std::shared_ptr<kivo::state::FakeClock> clock = std::make_shared<kivo::state::FakeClock>();
    std::shared_ptr<TestSession> session = std::make_shared<TestSession>();
    kivo::state::Container c;
    kivo::state::Subscription mode;
    QStringList log;
    int quits = 0;
};

} // namespace kivo::call_ui::test
