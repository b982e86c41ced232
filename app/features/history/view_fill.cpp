#include "view_fill.h"

#include "core/state/next_turn.h"

namespace kivo::history {

ViewFill::ViewFill(std::function<bool()> wanted, std::function<void()> load)
    : m_wanted(std::move(wanted))
    , m_load(std::move(load))
{
}

void ViewFill::showEnd(qreal roomBelow)
{
    m_roomBelow = roomBelow;
    fill();
}

void ViewFill::rowsChanged()
{
    m_roomBelow = std::numeric_limits<qreal>::infinity();
}

void ViewFill::fill()
{
    if (m_queued || !m_wanted())
        return;
    // After the list that shows the rows so far has been drawn; by then the view may have
    // said that they fill it.
    m_queued = true;
    state::deferToNextTurn(&m_turns, [this] {
        m_queued = false;
        if (m_wanted())
            m_load();
    });
}

} // namespace kivo::history
