#pragma once
// The home shell's window onto the state: the layout for its width, the sections offered and
// the one shown, the badges, whether a call is up and when it takes the front, the narrow
// layout's kept sections, settings panel, bottom bar and accessory, and the wide layout's
// bottom fade. The views lay these out; they decide nothing themselves.
#include "core/state/view_model.h"
#include "home_rules.h"
#include "home_sources.h"
#include "now_playing.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::shell {

using navigation::AppSection;

class HomeModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The width available to the shell; the view sets it.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool account READ account NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(int avatarVersion READ avatarVersion NOTIFY changed)
    // AppSection values.
    Q_PROPERTY(int state READ state NOTIFY changed)
    Q_PROPERTY(int shown READ shown NOTIFY changed)
    Q_PROPERTY(QVariantList offered READ offered NOTIFY changed)
    // One count per section, by its AppSection value.
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    Q_PROPERTY(bool callUp READ callUp NOTIFY changed)
    // Wide: the side pane slides the caller pane over the phone panel.
    Q_PROPERTY(bool callerPaneDue READ callerPaneDue NOTIFY changed)
    // Wide: the bottom fade of the section content.
    Q_PROPERTY(bool listFade READ listFade NOTIFY listFadeChanged)
    Q_PROPERTY(bool capsuleShown READ capsuleShown NOTIFY changed)
    // Narrow: the sections kept once visited (AppSection values), in the order first visited.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(bool settingsOpen READ settingsOpen NOTIFY changed)
    // 0 none, 1 now playing, 2 a call on another device.
    Q_PROPERTY(int accessory READ accessory NOTIFY changed)
    Q_PROPERTY(bool folded READ folded NOTIFY foldedChanged)
    // Narrow: the call page reports whether it is fully open; while it is, it covers the app.
    Q_PROPERTY(bool callPageOpen READ callPageOpen WRITE setCallPageOpen NOTIFY changed)
    Q_PROPERTY(bool callCoversApp READ callCoversApp NOTIFY changed)
    Q_PROPERTY(double clearance READ clearance NOTIFY changed)
public:
    enum ScrollKind { ScrollStart, ScrollUpdate, ScrollEnd, Overscroll, Metrics };
    Q_ENUM(ScrollKind)

    explicit HomeModel(QObject* parent = nullptr);
    // Tests give their own container.
    explicit HomeModel(state::Container* container, QObject* parent = nullptr);

    double width() const { return m_width; }
    void setWidth(double width);
    bool wide() const { return isWide(m_width); }
    bool signedIn() const { return m_signedIn; }
    bool account() const { return m_account; }
    QString displayName() const { return m_displayName; }
    QString username() const { return m_username; }
    int avatarVersion() const { return m_avatarVersion; }
    int state() const { return int(m_state); }
    int shown() const { return int(m_shown); }
    QVariantList offered() const;
    QVariantList badges() const;
    bool callUp() const { return m_calls.current.has_value(); }
    bool callerPaneDue() const { return m_callerPane && !callUp(); }
    bool listFade() const { return m_listFade; }
    bool capsuleShown() const { return shell::capsuleShown(m_playback); }
    QVariantList tabs() const;
    bool settingsOpen() const { return settingsPanelOpen(m_account, m_state, callUp()); }
    int accessory() const;
    bool folded() const { return m_folded; }
    bool callPageOpen() const { return m_callPageOpen; }
    void setCallPageOpen(bool open);
    bool callCoversApp() const { return callUp() && m_callPageOpen; }
    double clearance() const;

    Q_INVOKABLE void show(int section);
    Q_INVOKABLE void back();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void unfold();
    // A scroll report of a section's own list (see ScrollReport): folds the narrow bar and
    // sets the wide layout's bottom fade, after the frame.
    Q_INVOKABLE void scrolled(int kind, bool ownList, bool vertical, double position, double minimum, double maximum,
        double delta, bool loadingMore);

Q_SIGNALS:
    void changed();
    void layoutChanged();
    void listFadeChanged();
    void foldedChanged();
    // The shell closes what lies over it (sheets, menus, pushed pages); the pane and the
    // minimised flag are already dealt with. For a call that takes the front, and for anyone
    // who asks (a number put in the dial pad for editing).
    void uncover();
    void searchRequested();

private:
    void update();
    void onCalls(const ShellCalls& calls);
    void layoutPass();
    void setFolded(bool on);
    void scheduleMarkSeen();

    double m_width = 0;
    bool m_signedIn = false;
    bool m_account = false;
    QString m_displayName, m_username;
    int m_avatarVersion = 0;
    AppSection m_state = AppSection::recents;
    AppSection m_shown = AppSection::recents;
    BadgeInputs m_badges;
    ShellCalls m_calls;
    std::optional<QString> m_ringing;
    Playback m_playback;
    bool m_callerPane = false;
    bool m_callElsewhere = false;
    bool m_callPageOpen = true;
    QList<AppSection> m_visited;
    std::optional<AppSection> m_lastNarrow;
    std::optional<AppSection> m_lastWide;
    bool m_folded = false;
    bool m_listFade = true;
    bool m_pendingFade = true;
    bool m_fadeScheduled = false;
    bool m_seenScheduled = false;
};

// For views outside the shell's own layout: the one width threshold (the headers' Me button),
// and each section's label (English) and icon (filled for the section shown).
class ShellLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double wideFrom READ wideFrom CONSTANT)
public:
    using QObject::QObject;
    double wideFrom() const { return kWideFrom; }
    Q_INVOKABLE bool isWide(double width) const { return shell::isWide(width); }
    Q_INVOKABLE QString label(int section) const;
    Q_INVOKABLE QString icon(int section, bool shown) const;
};

} // namespace kivo::shell
