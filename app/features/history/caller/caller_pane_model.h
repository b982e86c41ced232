#pragma once
// The caller pane's state for QML: the target shown, held for 400 ms after it was cleared so
// the pane can slide away with its content; counted as a mounted pane while it exists.
#include "features/history/caller_target.h"
#include "core/state/clock.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kivo::history {

inline constexpr std::chrono::milliseconds callerPaneHold{400};

class CallerPaneModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A target is set: Escape closes the pane.
    Q_PROPERTY(bool open READ open NOTIFY changed)
    // There is something to show: the target, or the one held after it was cleared.
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    Q_PROPERTY(bool named READ named NOTIFY changed)
    Q_PROPERTY(QString identity READ identity NOTIFY changed)
    // The shown target as the caller page takes it.
    Q_PROPERTY(QVariant target READ target NOTIFY changed)
    // The room shown in place of a caller; empty for a caller.
    Q_PROPERTY(QString roomId READ roomId NOTIFY changed)
public:
    explicit CallerPaneModel(QObject* parent = nullptr);
    explicit CallerPaneModel(state::Container* container, QObject* parent = nullptr);
    ~CallerPaneModel() override;

    bool open() const { return m_open; }
    bool showing() const { return m_shown.has_value(); }
    QString name() const { return m_shown ? m_shown->name : QString(); }
    QString number() const { return m_shown ? m_shown->number : QString(); }
    bool named() const { return m_shown && m_shown->named; }
    QString identity() const { return m_shown ? m_shown->identity() : QString(); }
    QVariant target() const;
    QString roomId() const { return m_shown && m_shown->roomId ? *m_shown->roomId : QString(); }

    Q_INVOKABLE void close();
    // Calls the shown caller: the focused call back through its line, else the number.
    Q_INVOKABLE void call();

Q_SIGNALS:
    void changed();

private:
    void follow(const std::optional<CallerTarget>& target);

    std::optional<CallerTarget> m_shown;
    std::shared_ptr<state::Timer> m_hold;
    bool m_open = false;
};

} // namespace kivo::history
