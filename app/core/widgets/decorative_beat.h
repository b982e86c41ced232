#pragma once
// DecorativeBeat: the one beat every decorative clock of a window moves on. Each tick of a
// clock redraws the whole window; clocks with timers of their own tick at moments of their
// own, so two of them on one screen (the star and a drifting photo, say) would draw twice as
// often. On one beat they all move in the same frame. A clock steps only as often as what it
// drives visibly moves: every beat, or every 2nd, 4th, 8th or 16th for slow drifts, so that the
// slower ones step on beats of the faster ones. The timer runs only while a clock is ticking,
// and only as often as the fastest of them steps.
#include <QMap>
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
    // Beats since the start, counted in beats of kIntervalMs (it may move on by several at once).
    Q_PROPERTY(int count READ count NOTIFY beat)
public:
    // Eight steps a second at most: the slow drifts move a pixel or two a step, and each step
    // costs a whole frame of the window, which at the display's rate would take most of a core.
    static constexpr int kIntervalMs = 125;
    static constexpr int kMostBeatsPerStep = 16;
    // How many beats one step takes for a drawing that moves at most `pixelsPerSecond`: the
    // most (a power of two) that keep a step within a pixel; every beat when the pace is not
    // known (0 or below).
    Q_INVOKABLE static int beatsPerStep(qreal pixelsPerSecond);

    explicit DecorativeBeat(QObject* parent = nullptr);

    // The time one beat stands for.
    qreal seconds() const { return kIntervalMs / 1000.0; }
    int members() const;
    int count() const { return m_count; }

    // A clock that starts ticking joins with its beats a step, and leaves with the same when it
    // stops or goes away.
    Q_INVOKABLE void join(int beatsPerStep = 1);
    Q_INVOKABLE void leave(int beatsPerStep = 1);

Q_SIGNALS:
    void beat();
    void membersChanged();

private:
    void retime();
    QTimer m_timer;
    QMap<int, int> m_members; // beats a step -> clocks
    int m_count = 0;
};

} // namespace kivo::widgets
