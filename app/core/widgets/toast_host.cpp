/*
 * Runs the life of a toast and decides whether a message reuses the current one. show() either
 * updates the current entry or asks it to leave and presents a new one; the view then calls
 * start(), which sets the timers going. When time is up, leave() lets the view animate out, and
 * the view's call to remove() ends the entry.
 */
#include "toast_host.h"

namespace kivo::widgets {

using std::chrono::milliseconds;

ToastEntry::ToastEntry(QObject* overlay, QString message, ToastKind kind, bool glass,
    std::shared_ptr<state::Clock> clock, QObject* parent)
    : QObject(parent)
    , m_overlay(overlay)
    , m_message(std::move(message))
    , m_kind(kind)
    , m_glass(glass)
    , m_clock(std::move(clock))
{
}

void ToastEntry::start()
{
    if (m_started || m_removed)
        return;
    m_started = true;
    arrive(milliseconds(170));
}

void ToastEntry::arrive(milliseconds delay)
{
    // An update restarts both timers, so the old ones are cancelled first; otherwise the earlier
    // stay time would still end the refreshed toast.
    if (m_markTimer)
        m_markTimer->cancel();
    QPointer<ToastEntry> self(this);
    m_markTimer = m_clock->after(delay, [self] {
        if (self && !self->m_removed)
            emit self->markStarted();
    });
    if (m_stayTimer)
        m_stayTimer->cancel();
    m_stayTimer = m_clock->after(milliseconds(toastStay(m_message, m_kind)), [self] {
        if (self)
            self->leave();
    });
}

bool ToastEntry::update(const QString& message, ToastKind kind)
{
    if (!m_started || m_leaving || m_removed)
        return false;
    // Stored before arrive(), which works out the stay time from the message and kind.
    m_message = message;
    m_kind = kind;
    emit contentChanged();
    emit swapStarted();
    arrive(milliseconds(60));
    return true;
}

void ToastEntry::leave()
{
    if (m_stayTimer)
        m_stayTimer->cancel();
    if (m_removed || m_leaving)
        return;
    // A toast whose view never came up has nothing to animate out.
    if (!m_started) {
        remove();
        return;
    }
    m_leaving = true;
    emit leavingChanged();
    emit leaveStarted();
}

void ToastEntry::remove()
{
    if (m_removed)
        return;
    // Set before anything is signalled, so a nested call to remove() returns at once.
    m_removed = true;
    if (m_markTimer)
        m_markTimer->cancel();
    if (m_stayTimer)
        m_stayTimer->cancel();
    // An entry replaced by a newer one is no longer current when its exit ends, and must not clear
    // its successor.
    if (ToastHost::instance().current() == this)
        ToastHost::instance().m_current = nullptr;
    emit removed();
}

ToastHost& ToastHost::instance()
{
    static ToastHost host;
    return host;
}

ToastEntry* ToastHost::show(const Request& r)
{
    if (!r.overlay)
        return nullptr;
    if (m_current && m_current->overlay() == r.overlay && m_current->update(r.message, r.kind))
        return m_current;
    if (m_current)
        m_current->leave();
    bool glass = false;
    // A reader that throws counts as glass off, so the message still gets shown.
    try {
        glass = r.readGlass && r.readGlass();
    } catch (...) {
        glass = false;
    }
    auto* entry = new ToastEntry(r.overlay, r.message, r.kind, glass, r.clock ? r.clock : state::systemClock());
    // Registered before present() runs, so a view that removes the entry straight away clears it
    // again and show() answers null.
    m_current = entry;
    if (r.present)
        r.present(entry);
    // A view that takes the entry keeps it until the view itself goes.
    if (!entry->parent())
        QObject::connect(entry, &ToastEntry::removed, entry, &QObject::deleteLater);
    return m_current;
}

} // namespace kivo::widgets
