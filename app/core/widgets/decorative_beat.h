#pragma once
// DecorativeBeat: the one beat every decorative clock of a window moves on. Each tick of a
// clock redraws the whole window; clocks with timers of their own tick at moments of their
// own, so two of them on one screen (the star and a drifting photo, say) would draw twice as
// often. On one beat they all move in the same frame. The timer runs only while a clock is
// ticking.
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class DecorativeBeat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal seconds READ seconds CONSTANT)
    Q_PROPERTY(int members READ members NOTIFY membersChanged)
public:
    // Eight steps a second: the slow drifts move a pixel or two a step, and each step costs a
    // whole frame of the window, which at the display's rate would take most of a core.
    static constexpr int kIntervalMs = 125;

    explicit DecorativeBeat(QObject* parent = nullptr);

    // The time one beat stands for.
    qreal seconds() const { return kIntervalMs / 1000.0; }
    int members() const { return m_members; }

    // A clock that starts ticking joins, and leaves when it stops or goes away.
    Q_INVOKABLE void join();
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void beat();
    void membersChanged();

private:
    QTimer m_timer;
    int m_members = 0;
};

} // namespace kivo::widgets
