#pragma once
// The desktop call coordinator. On the desktop Kivo lives behind its tray icon and never ends
// when its window is closed. This decides the form of the one main window around calls: the
// normal window (shown, in the tray or minimised), or a small banner on top in the top right
// corner of the screen that shows the ringing or running call while the user works elsewhere.
// It owns the tray icon and its menu, turns the close and minimise buttons into tray and banner
// moves, brings the window back when asked, and raises missed-call notifications.
#include "core/sip/call_info.h"
#include "desktop_mode.h"
#include "tray_icon.h"
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QRectF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kivo::platform {
class WindowManager;
}

namespace kivo::call_ui {

inline constexpr qreal bannerWidth = 380;
inline constexpr qreal bannerHeight = 72;
// From the top and right edges of the primary display's visible area.
inline constexpr qreal bannerMargin = 16;
// The clear margin the banner's window keeps around the banner for its shadow (the window
// manager draws no shadow of its own around a clear window). The banner's size and place are
// the banner's, not the window's.
inline constexpr qreal bannerShadow = 16;

// What the coordinator asks of the screens above it (the shell, the dial pad, the chat), which
// bind these at start-up; until then they do nothing.
struct ShellActions {
    std::function<void()> showRecents;
    // Puts a number on the dial pad for the user to call.
    std::function<void(const QString& number)> editBeforeCalling;
    // Offered a notification's reference first; true when it was a chat's (and was handled).
    std::function<bool(const QString& reference)> openChatFromMac;
    // Places a call the way every screen does (the dial pad's rules and refusals), on the line
    // given or the active one.
    std::function<void(const QString& number, std::optional<int> lineId)> placeCall;
};
extern const state::Provider<ShellActions> shellActionsProvider;

// How the app ends; tests replace it.
extern const state::Provider<std::function<void()>> appQuitProvider;

class DesktopShell : public state::Notifier<DesktopMode> {
public:
    ~DesktopShell() override;
    DesktopMode build(state::Ref& ref) override;

    // In banner mode, the full window instead; otherwise out of the tray, shown and focused.
    void showWindow();
    // The banner's open action: the full window, shown and focused.
    void openFromBanner();
    // The close button: into the tray, or into the banner while a call is live.
    void hideToTray();
    // Ends the calls, unregisters and ends the app.
    void quit();
    // The banner view's height after each layout; the banner keeps its top edge.
    void fitBanner(qreal height);

    // The banner draws with the glass look.
    static constexpr bool bannerGlass = true;

    // Notification references the host hands back, for tests.
    static constexpr const char* missedCallPrefix = "call:";

private:
    struct Missed {
        QString account;
        QString number;
        int lineId = 0;
    };

    void rebuildMenu();
    void onMenuClick(const QString& id);
    void onCall(const std::optional<sip::CallInfo>& previous, const std::optional<sip::CallInfo>& next);
    void onSecondRinging(const QString& id);
    void onMinimized(bool minimized);
    void onShownByHost();
    bool userIsLooking() const;
    void markFocusComing();
    bool focusComing() const;
    void showBanner();
    void enterBanner();
    void leaveBanner(bool hide);
    void finishLeaving(bool hide, bool toTray, bool sendBack);
    void resizeBanner(qreal height, bool growing);
    bool callIsLive() const;

    void maybeNotifyMissed(const std::optional<sip::CallInfo>& previous, const std::optional<sip::CallInfo>& next);
    void notifyMissed(const sip::CallInfo& call, const QString& account);
    void answeredByColleague(const sip::CallInfo& call, std::function<void(bool)> done);
    void onHostNotification(const QString& method, const QString& reference);
    void onAccountChanged(const QString& account);
    QString currentAccount() const;

    state::Container* m_container = nullptr;
    std::shared_ptr<state::Clock> m_clock;
    platform::WindowManager* m_window = nullptr;
    std::shared_ptr<TrayIcon> m_tray;
    QObject m_context; // ends every connection with the controller
    std::vector<state::Subscription> m_subs;

    std::optional<QRectF> m_boundsBefore;
    bool m_hiddenBefore = false;
    bool m_minimizedBefore = false;
    bool m_inTray = false;
    // When the window was shown for the user and its focus has not been reported yet.
    std::optional<QDateTime> m_focusComingSince;
    static constexpr qint64 kFocusGraceMs = 2000;
    std::optional<QString> m_trayIconAsset;
    bool m_entering = false;
    bool m_leaving = false;
    qreal m_bannerHeight = 0;
    std::optional<qreal> m_heightAfterEntry;
    bool m_quitting = false;

    QList<TrayMenuItem> m_menu;
    std::optional<sip::CallInfo> m_shownCall;
    QString m_ringingOther;
    QString m_account;
    QHash<QString, Missed> m_missed; // by the reference sent with the notification
    quint64 m_nextMissed = 1;
    std::map<quint64, std::shared_ptr<state::Timer>> m_missedTimers;
    quint64 m_nextTimer = 1;
};

extern const state::NotifierProvider<DesktopShell> desktopModeProvider;

} // namespace kivo::call_ui
