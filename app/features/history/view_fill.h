#pragma once
// A paged list that fills its view by itself: the view tells where the end of its rows is
// whenever that moves, and while the end is near the next page is asked for. The Calls list and
// the caller page's history page this way, so that a page that leaves the end in view (a short
// page, a tall window) is followed by the next one, and not only once the user scrolls.
//
//   ViewFill fill([this] { return more && !loading; }, [this] { loadMore(); });
//   fill.showEnd(roomBelow);   // from the view; fill.rowsChanged() when the rows come or go
#include <QObject>
#include <functional>
#include <limits>

namespace kivo::history {

// The next page loads while the list's end is within this many pixels below its view.
inline constexpr qreal loadAheadPixels = 300;

class ViewFill {
public:
    // `wanted`: whether the list asks for a page now, by its own rules (which may ask
    // endNear()); `load` asks for it.
    ViewFill(std::function<bool()> wanted, std::function<void()> load);

    // Where the view's end is: `roomBelow` pixels of rows below its bottom edge, negative when
    // the rows end inside the view; the view tells again whenever that moves.
    void showEnd(qreal roomBelow);
    // The rows came or went: where their end lies now the view tells once it has laid them
    // out. Until then the end is taken as far away.
    void rowsChanged();
    bool endNear() const { return m_roomBelow < loadAheadPixels; }
    // Asks for the next page on the next turn when `wanted` says so now and still then: never
    // inside the view's own report, since the page's loading row changes the rows, and so the
    // very height the view is telling of, while it tells it. Once in flight, again asks nothing.
    void fill();

private:
    std::function<bool()> m_wanted;
    std::function<void()> m_load;
    QObject m_turns; // a deferred ask goes with the list
    bool m_queued = false;
    qreal m_roomBelow = std::numeric_limits<qreal>::infinity(); // the view has not told of these rows
};

} // namespace kivo::history
