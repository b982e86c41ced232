#pragma once
// The one toast of the process. A new message normally changes the toast that is shown in
// place, so a busy toast turns into its outcome instead of vanishing and coming back.
//
// ToastEntry is one toast placed in a window; its view drives the animations and calls back
// start() once it is up and remove() once it has animated out. The entry keeps the timers.
#include "core/state/clock.h"
#include "toast_rules.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace kivo::widgets {

class ToastEntry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QString kind READ kindName NOTIFY contentChanged)
    // Whether the liquid-glass look was on when the toast was made; kept for its whole life.
    Q_PROPERTY(bool glass READ glass CONSTANT)
    Q_PROPERTY(bool leaving READ leaving NOTIFY leavingChanged)
public:
    ToastEntry(QObject* overlay, QString message, ToastKind kind, bool glass, std::shared_ptr<state::Clock> clock,
        QObject* parent = nullptr);

    QObject* overlay() const { return m_overlay; }
    QString message() const { return m_message; }
    ToastKind kind() const { return m_kind; }
    QString kindName() const { return toastKindName(m_kind); }
    bool glass() const { return m_glass; }
    bool leaving() const { return m_leaving; }
    bool started() const { return m_started; }
    bool isRemoved() const { return m_removed; }

    // The view is up: it can now be updated and asked to leave.
    Q_INVOKABLE void start();
    // Changes the shown toast in place; false when its view is not up, or is leaving.
    bool update(const QString& message, ToastKind kind);
    // Asks the toast to leave (a tap, a throw, its time is up, or a newer toast).
    Q_INVOKABLE void leave();
    // Takes the toast away; only the first call counts.
    Q_INVOKABLE void remove();

signals:
    void contentChanged();
    void leavingChanged();
    // The content changed in place: the view morphs from its settled width.
    void swapStarted();
    // The mark starts drawing (and an error toast shakes).
    void markStarted();
    // The view animates out, then calls remove().
    void leaveStarted();
    void removed();

private:
    void arrive(std::chrono::milliseconds delay);

    QPointer<QObject> m_overlay;
    QString m_message;
    ToastKind m_kind;
    bool m_glass;
    bool m_started = false;
    bool m_leaving = false;
    bool m_removed = false;
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_markTimer;
    std::shared_ptr<state::Timer> m_stayTimer;
};

class ToastHost {
public:
    static ToastHost& instance();

    struct Request {
        QObject* overlay = nullptr;   // the window the toast goes in; none: nothing is shown
        QString message;              // already translated
        ToastKind kind = ToastKind::done;
        std::function<bool()> readGlass;            // asked only when a new toast is made
        std::shared_ptr<state::Clock> clock;
        std::function<void(ToastEntry*)> present;   // puts the new entry's view up
    };
    // Updates the current toast when it lives in the same overlay and takes the update;
    // otherwise lets it leave and shows a new one. Answers the toast now shown.
    ToastEntry* show(const Request& request);

    ToastEntry* current() const { return m_current; }

private:
    friend class ToastEntry;
    QPointer<ToastEntry> m_current;
};

} // namespace kivo::widgets
